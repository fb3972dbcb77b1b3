#pragma once
// What the effect fuzzer does with an effect file, shared with the test that replays its
// corpus.
#include <epoxy/gl.h>

#include <string>

#include "platform/gfx/device.h"
#include "platform/gfx/effect.h"

namespace effectfuzz {

struct Outcome {
    bool loaded = false;
    std::string fault;  // what went wrong that never should; empty if nothing did
};

// Loads the file as the renderer does and runs every pass of the technique in force. A
// file is either taken whole or refused with a reason naming it; neither leaves an
// OpenGL error behind for the device's next call to trip over.
inline Outcome LoadAndRun(GfxDevice* device, const std::string& path)
{
    Outcome outcome;
    std::string error;
    GfxEffect* effect = device->CreateEffectFromFile(path, &error);
    outcome.loaded = effect != nullptr;
    if (!effect) {
        if (error.rfind(path + ":", 0) != 0)
            outcome.fault = "refused without a reason naming the file: " + error;
    } else {
        unsigned passes = 0;
        effect->Begin(&passes, 0);
        if (passes == 0 || passes != effect->PassCount(effect->Technique()))
            outcome.fault = "the technique in force has " + std::to_string(passes) + " passes";
        for (unsigned pass = 0; pass < passes; ++pass) {
            if (!effect->BeginPass(pass))
                outcome.fault = "pass " + std::to_string(pass) + " did not begin";
            effect->EndPass();
        }
        if (effect->BeginPass(passes))
            outcome.fault = "a pass past the last began";
        effect->End();
    }
    if (const GLenum glError = glGetError(); glError != GL_NO_ERROR && outcome.fault.empty())
        outcome.fault = "OpenGL error " + std::to_string(glError) + " left behind";
    return outcome;
}

}  // namespace effectfuzz
