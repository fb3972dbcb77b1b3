// Leaving out the fill that leaves no trace changes no picture: the shipped level and its
// scene drawn by the real frame with that fill left out and with it drawn all the same,
// pixel for pixel, lit and unlit, in the G-buffer views, under the main menu and across a
// switch of the lighting.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "app/view.h"
#include "game/camera.h"
#include "menu/menu.h"
#include "platform/random.h"
#include "renderer_fixture.h"
#include "tests/support/gameplay_fixture.h"
#include "world/block.h"
#include "world/structure.h"

namespace {

class HiddenFillTest : public testplay::GameplayTest {
protected:
    static void SetUpTestSuite() { StartGameRenderer(); }

    void SetUp() override
    {
        GameplayTest::SetUp();
        gRenderer.device->MakeCurrent();
        SeedRand(1);
        ASSERT_TRUE(gGameState.LoadBlocks("GameState.pzl"));
        ASSERT_TRUE(gGameState.LoadScene("SceneState11.pzl", 0.0f, false));
        gGameState.anchorAll = true;
        gCamera.SetMode(Camera::kFreeScroll);  // the view stays where it is put
        gView.mouseX = 600;
        gView.mouseY = 420;
    }

    void TearDown() override
    {
        gRenderer.leaveOutHiddenFill = true;
        gRenderer.controls = {};
        gView.lightingOn = true;
        GameplayTest::TearDown();
    }

    // The last of the frames, drawn with the lighting switch of each in turn, after a lit
    // frame elsewhere in the level: what a target keeps from it where nothing covers it
    // differs from what a frame here would draw.
    static Image Picture(bool leaveOut, const std::vector<bool>& lighting)
    {
        gRenderer.leaveOutHiddenFill = leaveOut;
        float x = gView.cameraX, y = 0, elsewhere = x < 3000 ? x + 3000 : x - 3000;
        gView.SetCamera(elsewhere, y);
        gView.lightingOn = true;
        gRenderer.Render();
        gView.SetCamera(x, y);
        Image image;
        for (size_t i = 0; i < lighting.size(); ++i) {
            gView.lightingOn = lighting[i];
            SeedRand(7);  // the blocks' texture frames are rolled anew each frame
            if (i + 1 == lighting.size())
                gRenderer.device->CaptureNextPresent(&image);
            gRenderer.Render();
        }
        return image;
    }

    static ::testing::AssertionResult Same(const Image& spared, const Image& drawn)
    {
        if (spared.width != drawn.width || spared.height != drawn.height)
            return ::testing::AssertionFailure() << "sizes differ";
        int differing = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < drawn.height; ++y)
            for (int x = 0; x < drawn.width; ++x)
                if (PixelAt(spared, x, y) != PixelAt(drawn, x, y) && differing++ == 0) {
                    firstX = x;
                    firstY = y;
                }
        if (differing == 0)
            return ::testing::AssertionSuccess();
        char pixels[40];
        std::snprintf(pixels, sizeof pixels, "%08X against %08X", PixelAt(spared, firstX, firstY),
                      PixelAt(drawn, firstX, firstY));
        return ::testing::AssertionFailure() << differing << " pixels differ, the first at (" << firstX << ", "
                                             << firstY << "): " << pixels;
    }
};

TEST_F(HiddenFillTest, EveryPictureIsTheSameWithTheHiddenFillLeftOut)
{
    const struct {
        const char* name;
        float cameraX;
        std::vector<bool> lighting;  // frame by frame; the last is compared
        int bufferView;
        bool mainMenu;
        bool hoveredBlocks;  // every other block of the map lighter, with its white quad
    } cases[] = {
        {"the level's start, lit", 0, {true, true}, 0, false, false},
        {"further in, lit", 2900, {true, true}, 0, false, false},
        {"the level's end, lit", 7168, {true, true}, 0, false, false},
        {"hovered blocks among the others", 0, {true, true}, 0, false, true},
        {"the G-buffer's four maps", 1300, {true, true}, 1, false, false},
        {"the lights' two maps", 1300, {true, true}, 2, false, false},
        {"unlit", 1300, {false, false}, 0, false, true},
        {"the main menu over the level", 0, {true, true, true}, 0, true, false},
        {"the frame after the lighting goes off", 1300, {true, false}, 0, false, false},
        {"the frame after the lighting comes on", 1300, {true, false, true}, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float x = c.cameraX, y = 0;
        gView.SetCamera(x, y);
        int block = 0;
        for (Structure* structure : gGameState.structures)
            for (Block* b : structure->blocks)
                b->tint = c.hoveredBlocks && block++ % 2 == 0 ? 1.5f : 1.0f;
        gRenderer.controls.bufferViewMode = c.bufferView;
        if (c.mainMenu) {
            gMenu.Open(Menu::kMainMenu);
            gRenderer.SetMenuAlpha(0.75f);
        }
        const Image drawn = Picture(false, c.lighting);
        const Image spared = Picture(true, c.lighting);
        EXPECT_TRUE(Same(spared, drawn));
        gRenderer.controls = {};
        gMenu.Close();
    }
}

}  // namespace
