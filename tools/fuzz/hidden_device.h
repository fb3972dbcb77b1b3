#pragma once
// A hidden window with a graphics device on the real OpenGL stack (Mesa's software
// renderer, SDL's offscreen driver), for the fuzzers that read into the device.
#include <SDL.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/gfx/device.h"

namespace fuzzdevice {

class HiddenDevice {
public:
    HiddenDevice()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // Millions of throwaway shaders have no place in the user's shader cache.
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            Fail(SDL_GetError());
        window = SDL_CreateWindow("fuzz", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window == nullptr)
            Fail(SDL_GetError());
        Renew();
    }

    // A new device in place of the old one, which takes everything it made with it.
    void Renew()
    {
        device.reset();
        const D3DPRESENT_PARAMETERS parameters = {64, 64, D3DFMT_X8R8G8B8, true, true, D3DFMT_D16};
        int result = 0;
        std::string error;
        device = GfxDevice::Create(window, parameters, GFX_DEVICE_ANY, &result, &error);
        if (!device)
            Fail(error.c_str());
    }

    GfxDevice* operator->() const { return device.get(); }
    GfxDevice* get() const { return device.get(); }

private:
    [[noreturn]] static void Fail(const char* reason)
    {
        std::fprintf(stderr, "No graphics device for the fuzzer: %s\n", reason);
        std::exit(1);
    }

    SDL_Window* window = nullptr;
    std::unique_ptr<GfxDevice> device;
};

}  // namespace fuzzdevice
