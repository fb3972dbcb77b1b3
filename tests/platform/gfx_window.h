#pragma once
// A hidden window with a graphics device for tests, on the real OpenGL stack.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/gfx/device.h"

class GfxWindow {
public:
    GfxWindow(int width, int height)
    {
        SDL_Init(SDL_INIT_VIDEO);
        window = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        const D3DPRESENT_PARAMETERS parameters = {width, height, D3DFMT_X8R8G8B8, true, true, D3DFMT_D16};
        device = GfxDevice::Create(window, parameters, GFX_DEVICE_ANY, &result, &error);
    }
    ~GfxWindow()
    {
        device.reset();
        SDL_DestroyWindow(window);
    }

    // 0xAARRGGBB of one back-buffer pixel, (0, 0) the top-left corner.
    uint32_t Pixel(int x, int y)
    {
        Image image;
        EXPECT_TRUE(device->ReadPixels(device->GetBackBuffer(), &image));
        const uint8_t* p = image.Pixel(x, y);
        return static_cast<uint32_t>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2];
    }

    SDL_Window* window = nullptr;
    std::unique_ptr<GfxDevice> device;
    int result = 0;
    std::string error;
};
