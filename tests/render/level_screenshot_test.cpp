#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/view.h"
#include "game/camera.h"
#include "menu/menu.h"
#include "platform/random.h"
#include "renderer_fixture.h"
#include "tests/support/gameplay_fixture.h"

namespace {

// The level as a player first sees it in the 1024 x 768 preset: Pip shut in by the yellow
// blocks under the first tutorial window, the tower and its ghost slopes beyond. Written
// to build/level_screenshot.png: the level's picture in the README (docs/level.png).
class LevelScreenshotTest : public testplay::GameplayTest {
protected:
    static void SetUpTestSuite() { StartGameRenderer(); }
};

uint8_t Channel(uint32_t argb, int shift)
{
    return static_cast<uint8_t>(argb >> shift);
}

TEST_F(LevelScreenshotTest, PipInHisCageUnderTheFirstTutorialWindow)
{
    gRenderer.device->MakeCurrent();
    SeedRand(1);
    // The shipped level, from build/assets beside the working folder build/bin.
    ASSERT_TRUE(gGameState.LoadBlocks("GameState.pzl"));
    ASSERT_TRUE(gGameState.LoadScene("SceneState11.pzl", 0.0f, false));
    gGameState.anchorAll = true;
    gGameState.tutorialIndex = 0;
    gView.mouseX = 900;
    gView.mouseY = 300;
    // Four seconds of play: the window opens after two and fades in.
    for (int frame = 0; frame < 240; ++frame) {
        testworld::AdvanceFrame(1.0 / 60.0);
        gPhysics.Step();
        gGameState.Update();
        gMenu.Update();
        gCamera.Update();
    }
    ASSERT_EQ(gMenu.windows.size(), 1u);

    const Image frame = RenderFrames(gRenderer, 2);
    const char* build = std::getenv("SKYMENDER_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    std::string error;
    EXPECT_TRUE(SavePng(std::string(build) + "/level_screenshot.png", frame, &error)) << error;
    // A cell of the cage's left wall is yellow; the window covers the sky above it.
    const uint32_t cage = PixelAt(frame, 105, 596);
    EXPECT_GT(Channel(cage, 16), Channel(cage, 0) + 40);
    EXPECT_GT(Channel(cage, 8), Channel(cage, 0) + 40);
    EXPECT_NE(PixelAt(frame, 188, 330), PixelAt(frame, 940, 330));
}

}  // namespace
