#pragma once
// The game's renderer made anew and started in a preset. Init is made for the game's one
// start: called again on a started renderer it would pile new textures onto its lists,
// so the old renderer is destroyed with its device and a new one takes its place.
#include <new>

#include "main/window_proc.h"
#include "platform/window.h"
#include "render/display_preset.h"
#include "render/renderer.h"

namespace harness {

inline bool RestartGameRenderer(const DisplayPreset& preset)
{
    gRenderer.~Renderer();
    new (&gRenderer) Renderer();
    return gRenderer.Init(nullptr, SW_HIDE, WindowProc, preset);
}

}  // namespace harness
