#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "renderer_fixture.h"
#include "tests/support/world_fixture.h"
#include "world/block_colours.h"

namespace {

using namespace BlockColour;
using testworld::AddRectBlock;

// A frame of a small level in the 1024 x 768 preset, written to build/screenshot.png:
// the picture in the README (docs/screenshot.png) is this file.
class ScreenshotTest : public testworld::WorldTest {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(gRenderer.Init(nullptr, SW_HIDE, kPreset4By3)) << gRenderer.failureReason;
    }
};

TEST_F(ScreenshotTest, SmallLevelAfterASecondOfPlay)
{
    gRenderer.device->MakeCurrent();
    for (float x = 0; x < 1024; x += 240)
        for (float y = 660; y < 768; y += 36)
            AddRectBlock(x, y, 8, 1, kStone, 0);
    AddRectBlock(420, 624, 4, 1, kGreen, 2);
    AddRectBlock(470, 588, 2, 1, kRed, 2);
    AddRectBlock(620, 624, 3, 1, kWhite, 2);
    AddRectBlock(760, 520, 3, 1, kBlue, 2);
    Block* hovered = AddRectBlock(650, 588, 2, 1, kYellow, 2);
    AddRectBlock(900, 624, 2, 1, kGoal, 3);
    StepFrames(60);
    hovered->tint = 1.5f;

    const Image frame = RenderFrames(gRenderer, 2);
    const char* build = std::getenv("SKYMENDER_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    std::string error;
    EXPECT_TRUE(SavePng(std::string(build) + "/screenshot.png", frame, &error)) << error;
    // Pip has landed on the floor and walked on.
    const b2Vec2 pip = 100.0f * HeroBody()->GetPosition();
    EXPECT_NEAR(pip.y, 630, 4);
    EXPECT_GT(pip.x, 200);
}

}  // namespace
