#pragma once
// What the picture fuzzer does with a PNG file, shared with the test that replays its
// corpus.
#include <string>

#include "platform/gfx/device.h"

namespace picturefuzz {

struct Outcome {
    bool loaded = false;
    int pixels = 0;     // of the texture made
    std::string fault;  // what went wrong that never should; empty if nothing did
};

// The largest side a picture may have.
constexpr int kMaxSide = 4096;

// Loads the file into a texture as the renderer loads its pictures: either a texture of
// the picture's size, within the game's limit, or nothing with a reason.
inline Outcome LoadTexture(GfxDevice* device, const std::string& path)
{
    Outcome outcome;
    std::string error;
    const GfxTexture* texture = device->CreateTextureFromFile(path, &error);
    outcome.loaded = texture != nullptr;
    if (!texture) {
        if (error.empty())
            outcome.fault = "refused without a reason";
        return outcome;
    }
    const int width = texture->Width();
    const int height = texture->Height();
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        outcome.fault = "a texture of " + std::to_string(width) + " x " + std::to_string(height);
    outcome.pixels = width * height;
    return outcome;
}

}  // namespace picturefuzz
