// The shipped scenes on screen: the level's layered background and the intro's first
// scene, drawn by the real frame and read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/view.h"
#include "game/camera.h"
#include "main/window_proc.h"
#include "menu/menu.h"
#include "platform/random.h"
#include "renderer_fixture.h"
#include "tests/support/gameplay_fixture.h"

namespace {

class SceneBackgroundTest : public testplay::GameplayTest {
protected:
    static void SetUpTestSuite() { StartGameRenderer(); }

    void SetUp() override
    {
        GameplayTest::SetUp();
        gRenderer.device->MakeCurrent();
        gRenderer.controls.menuAlpha = 0.0f;
    }

    static int Red(uint32_t argb) { return static_cast<int>(argb >> 16 & 0xFF); }
    static int Green(uint32_t argb) { return static_cast<int>(argb >> 8 & 0xFF); }
    static int Blue(uint32_t argb) { return static_cast<int>(argb & 0xFF); }

    static void SavePicture(const Image& frame, const char* name)
    {
        const char* build = std::getenv("SKYMENDER_BUILD_DIR");
        ASSERT_NE(build, nullptr);
        std::string error;
        EXPECT_TRUE(SavePng(std::string(build) + "/" + name, frame, &error)) << error;
    }
};

// The level a little way in, its resting scene from build/assets beside the working
// folder: written to build/scene_background.png, the README's picture of it
// (docs/scene_background.png).
TEST_F(SceneBackgroundTest, TheLevelsLayeredBackground)
{
    SeedRand(1);
    ASSERT_TRUE(gGameState.LoadBlocks("GameState.pzl"));
    gGameState.anchorAll = true;
    // The free camera of the editor stays where it is put.
    gCamera.SetMode(Camera::kFreeScroll);
    float cameraX = 1280.0f, cameraY = 0.0f;
    gView.SetCamera(cameraX, cameraY);
    gView.mouseX = 700;
    gView.mouseY = 200;
    const Image bare = RenderFrames(gRenderer, 2);
    ASSERT_TRUE(gGameState.LoadScene("SceneState11.pzl", 0.0f, false));
    const Image scene = RenderFrames(gRenderer, 2);
    SavePicture(scene, "scene_background.png");

    // Each layer shows at its own parallax: the shift of its root is the tile set's
    // offset, (8 - tiles) x 1024 x camera x / camera maximum, the tiles of sets 1 to 4
    // being 2, 3, 4 and 6.
    const float r = gView.cameraX / gView.cameraMaxX;
    const auto onScreen = [r](float x, int tiles) {
        return static_cast<int>(x + static_cast<float>(8 - tiles) * 1024.0f * r - gView.cameraX);
    };
    const struct {
        const char* name;
        int x, y;
        bool green;  // else the sun's yellow
    } pictures[] = {
        {"layer 0: leaves over the top edge", static_cast<int>(1800 - gView.cameraX), 2, true},
        {"layer 1: a tree's crown", onScreen(1320, 6), 500, true},
        {"layer 3: an island's grass", onScreen(1180, 3), 227, true},
        {"layer 4: the sun", onScreen(900, 2), 280, false},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        ASSERT_GE(p.x, 0);
        ASSERT_LT(p.x, 1024);
        const uint32_t was = PixelAt(bare, p.x, p.y), now = PixelAt(scene, p.x, p.y);
        EXPECT_NE(now, was);
        if (p.green)
            EXPECT_GT(Green(now), Blue(now) + 30);
        else
            EXPECT_GT(Red(now), Blue(now) + 60);
    }
}

// The intro's first scene half way through its easing: Pip's balloon on its way in from
// the left, the lighting off.
TEST_F(SceneBackgroundTest, TheIntrosFirstSceneEasesTheBalloonIn)
{
    gGameState.StartGame();
    // 2.5 s: the middle of the scene's 3-s easing, after its 1-s hold.
    for (int frame = 0; frame <= 150; ++frame) {
        testworld::AdvanceFrame(frame == 0 ? 0.0 : 1.0 / 60.0);
        gGameState.Update();
    }
    ASSERT_EQ(gGameState.cutSceneStep, 2);
    EXPECT_FALSE(gView.lightingOn);
    const Image frame = RenderFrames(gRenderer, 2);
    SavePicture(frame, "intro_scene.png");

    // Half way from its home (-150, 120) to (420, 260), half way from 80 to 160 px wide:
    // the left of the balloon's red envelope.
    const uint32_t balloon = PixelAt(frame, 130 - 27, 189 - 19);
    EXPECT_GT(Red(balloon), Green(balloon) + 60);
    EXPECT_GT(Red(balloon), Blue(balloon) + 60);
}

}  // namespace
