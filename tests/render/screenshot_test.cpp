#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/view.h"
#include "game/particle_system.h"
#include "platform/random.h"
#include "renderer_fixture.h"
#include "tests/support/world_fixture.h"

namespace {

// A lit frame of the default map in the 1024 x 768 preset, a second after a start like
// the program's (its blocks loose), just after a block was grabbed under the cursor's
// light, written to build/screenshot.png. (The README's top picture is a frame of the
// windowed program instead: the README says how it is taken.)
class ScreenshotTest : public testworld::WorldTest {
protected:
    static void SetUpTestSuite() { StartGameRenderer(); }
};

TEST_F(ScreenshotTest, DefaultMapAfterASecondOfPlay)
{
    gRenderer.device->MakeCurrent();
    SeedRand(1);
    gGameState.BuildDefaultMap();
    StepFrames(60);
    // The mouse over a block of the upper row hovers it, as the game's mouse move does.
    gView.mouseX = 500;
    gView.mouseY = 710;
    gGameState.OnMouseMove(500, 710);
    // Then it is grabbed, and sparks fly as where a weld parts: a fifth of a second of them.
    Block* grabbed = gGameState.hovered;
    gGameState.OnLeftButtonDown(500, 710);
    for (int i = 0; i < 6; ++i)
        gParticleSystem.AddSparks(470.0f + 12.0f * static_cast<float>(i), 700.0f, -1.5707963f);
    for (int i = 0; i < 12; ++i) {
        StepFrames(1);
        gParticleSystem.Update();
    }

    const Image frame = RenderFrames(gRenderer, 2);
    const char* build = std::getenv("SKYMENDER_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    std::string error;
    EXPECT_TRUE(SavePng(std::string(build) + "/screenshot.png", frame, &error)) << error;
    // Pip has landed on the upper row and walked on, and shows where he is (his belly,
    // below his eyes); a block was grabbed, with sparks.
    const b2Vec2 pip = 100.0f * HeroBody()->GetPosition();
    EXPECT_NEAR(pip.y, 666, 4);
    EXPECT_GT(pip.x, 200);
    EXPECT_TRUE(ShowsPip(frame, static_cast<int>(pip.x - gView.cameraX), static_cast<int>(pip.y - gView.cameraY) + 12));
    EXPECT_NE(grabbed, nullptr);
    EXPECT_FALSE(gParticleSystem.particles.empty());
    // Every four-cell block still upright in the view shows its colour at its middle.
    int shown = 0;
    for (const Structure* structure : gGameState.structures) {
        const Block* block = structure->blocks.front();
        const b2Vec2 middle = block->ToWorld(60.0f, 18.0f);
        const int x = static_cast<int>(middle.x - gView.cameraX), y = static_cast<int>(middle.y - gView.cameraY);
        if (block == grabbed || std::fabs(structure->body->GetAngle()) > 0.05f || x < 0 || x >= 1024 ||
            y < 0 || y >= 768)
            continue;
        EXPECT_TRUE(ShowsColour(frame, x, y, block->GetColour()));
        ++shown;
    }
    EXPECT_GE(shown, 4);
}

}  // namespace
