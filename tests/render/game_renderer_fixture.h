#pragma once
// The game's renderer in the 1024 x 768 preset over a real physics world, reading back
// what it presents.
#include "renderer_fixture.h"
#include "tests/support/world_fixture.h"

class GameRendererTest : public testworld::WorldTest {
protected:
    static void SetUpTestSuite() { StartGameRenderer(); }

    void SetUp() override
    {
        WorldTest::SetUp();
        gRenderer.device->MakeCurrent();
    }

    // The second frame: the first may still be drawn with the binding the frame before
    // left.
    static Image Frame() { return RenderFrames(gRenderer, 2); }

    static int Brightness(const Image& image, int x, int y)
    {
        const uint8_t* p = image.Pixel(x, y);
        return p[0] + p[1] + p[2];
    }
};
