/*
 * Checks the camera by stepping the world in 0.01 s frames, with gCamera.Update after each, and
 * then reading back the velocities, the follow window, the vertical factor and the view's camera
 * position. SetUp places the hero and the cursor so that no look-ahead applies at the start.
 * Follow puts the camera in follow mode from a chosen window, target and starting position. The
 * cases cover free-scroll acceleration, glide and menu pause, follow catch-up and look-ahead, the
 * level's two ends, the vertical factor's range, game over and Home.
 */
#include "app/view.h"
#include "tests/support/gameplay_fixture.h"

using testplay::GameplayTest;

namespace {

constexpr float kView = 1024.0f;  // V of the 4:3 presets
constexpr double kFrame = 0.01;

class CameraTest : public GameplayTest {
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        // The cursor in the middle of the screen asks for no look-ahead.
        gView.mouseX = 512;
        gView.mouseY = 384;
        PutHero(400.0f, 400.0f);
    }
    // Advances the world and then updates the camera, count times, so count frames stand for count
    // × 0.01 s.
    static void Frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            testworld::AdvanceFrame(kFrame);
            gCamera.Update();
        }
    }
    // A verticalFactor of 0.5 lies inside the range the vertical rules keep. Only the view's x
    // comes from cameraX; its y stays 0.
    static void Follow(float followX, float targetX, float cameraX)
    {
        gCamera.SetMode(Camera::kFollow);
        gCamera.followX = followX;
        gCamera.verticalFactor = 0.5f;
        gCamera.SetTarget(targetX, 400.0f);
        float x = cameraX;
        float y = 0.0f;
        gView.SetCamera(x, y);
    }
};

TEST_F(CameraTest, FreeScrollBuildsUpAndStopsDeadAtTheEnd)
{
    gCamera.SetMode(Camera::kFreeScroll);
    gCamera.SetScrollX(100.0f);
    Frames(100);
    EXPECT_NEAR(gCamera.velocityX, 100.0f, 1e-3f);
    // 5000 px/s per second: 2500 px (+ one frame's worth of the discrete sum) after 1 s.
    EXPECT_NEAR(gView.cameraX, 2525.0f, 0.5f);

    int frames = 0;
    while (gView.cameraX < gView.cameraMaxX && frames < 1000) {
        Frames(1);
        ++frames;
    }
    // The camera lands exactly on the limit, 7168, and its velocity is zeroed there rather than
    // carried into the edge.
    EXPECT_EQ(gView.cameraX, 7168.0f);
    EXPECT_EQ(gCamera.velocityX, 0.0f);
}

TEST_F(CameraTest, FreeScrollGlideDiesAwayInAFifthOfASecond)
{
    gCamera.SetMode(Camera::kFreeScroll);
    for (const float start : {100.0f, -100.0f}) {
        SCOPED_TRACE(start);
        float x = 3000.0f;
        float y = 0.0f;
        gView.SetCamera(x, y);
        gCamera.velocityX = start;
        Frames(19);
        // After 19 frames (0.19 s), 5% of the starting speed is left. The 20th frame, at 0.2 s,
        // sets it to exactly 0.
        EXPECT_NEAR(gCamera.velocityX, start * 0.05f, 1e-3f);
        Frames(1);
        EXPECT_EQ(gCamera.velocityX, 0.0f);
    }
}

TEST_F(CameraTest, FreeScrollStandsUnderAMenu)
{
    gCamera.SetMode(Camera::kFreeScroll);
    gCamera.SetScrollX(100.0f);
    gCamera.SetScrollY(100.0f);
    gCamera.velocityX = 40.0f;
    gCamera.velocityY = 40.0f;
    float x = 3000.0f;
    float y = 0.0f;
    gView.SetCamera(x, y);
    gMenu.visible = true;
    Frames(10);
    // The menu clears the horizontal velocity and holds x at 3000, while the vertical velocity
    // stays at 40 instead of being stepped.
    EXPECT_EQ(gCamera.velocityX, 0.0f);
    EXPECT_EQ(gCamera.velocityY, 40.0f);
    EXPECT_EQ(gView.cameraX, 3000.0f);
}

TEST_F(CameraTest, FollowCatchesUpAtFiveHundredPixelsASecond)
{
    const float followX = 0.325f * kView;
    // The follow point is 0.25 × 1024 = 256 px past followX, and the target is 1000 px beyond it.
    // At 500 px/s that takes 2 s, so 199 frames leave more than 1 px to go and 201 close it.
    Follow(followX, followX + 0.25f * kView + 1000.0f, 0.0f);
    Frames(199);
    EXPECT_GT(gCamera.targetX - (gCamera.followX + 0.25f * kView), 1.0f);
    Frames(2);
    EXPECT_NEAR(gCamera.followX + 0.25f * kView, gCamera.targetX, 1e-2f);
    EXPECT_NEAR(gView.cameraX, 1000.0f, 0.1f);
}

TEST_F(CameraTest, LookAheadAtTheScreenEdgeMovesTheViewUntilTheWindowIsAtItsEdge)
{
    const float followX = 2000.0f;
    // The view starts with followX 0.675 of its width from the left edge, and cursor x 1024 is the
    // right edge. Look-ahead moves the view 300 px in 1 s and stops at 2000 − 76.8 = 1923.2.
    const float start = followX - 0.675f * kView;
    Follow(followX, followX + 0.1f * kView, start);
    gView.mouseX = 1024;
    Frames(100);
    EXPECT_NEAR(gView.cameraX, start + 300.0f, 0.01f);
    Frames(200);
    EXPECT_FLOAT_EQ(gView.cameraX, followX - 0.075f * kView);
    EXPECT_EQ(gCamera.followX, followX);
}

TEST_F(CameraTest, NoLookAheadAtEitherEndOfTheLevel)
{
    const struct {
        float followX, targetX, cameraX;
        int mouseX;
        unsigned key;
    } cases[] = {
        {0.0f, 100.0f, 0.0f, 1024, 0},
        {0.0f, 100.0f, 0.0f, 512, VK_RIGHT},
        {8000.0f, 8100.0f, 7168.0f, 0, 0},
        {8000.0f, 8100.0f, 7168.0f, 512, VK_LEFT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        gKeyTable = KeyTable();
        if (c.key)
            gKeyTable.keys[c.key] = 1;
        Follow(c.followX, c.targetX, c.cameraX);
        gView.mouseX = c.mouseX;
        Frames(50);
        EXPECT_EQ(gView.cameraX, c.cameraX);
        // followX ends at one of the window's limits: 0.325 × 1024 = 332.8 at the left end, or
        // 7168 + 76.8 = 7244.8 at the right.
        EXPECT_TRUE(gCamera.followX == 0.325f * kView || gCamera.followX == 0.075f * kView + 7168.0f);
    }
}

TEST_F(CameraTest, VerticalRulesOnlyMoveTheBandWithinAFlatRange)
{
    const struct {
        unsigned key;
        float heroY;
        float factor;
    } cases[] = {
        {0, 400.0f, 0.5f},
        {VK_DOWN, 384.0f, 0.33f},     // the band's bottom on the hero, then 1/300 of the input
        {VK_DOWN, 729.6f, 0.9f},      // clamped
        {VK_UP, 100.0f, 0.17694f},    // the band's top no lower than the hero
        {VK_UP, 30.0f, 0.1f},         // clamped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        gKeyTable = KeyTable();
        if (c.key)
            gKeyTable.keys[c.key] = 1;
        Follow(1000.0f, 1100.0f, 800.0f);
        PutHero(1100.0f, c.heroY);
        // However far below the target is placed, cameraY stays 0, because these rules change only
        // verticalFactor, which is kept between 0.1 and 0.9.
        gCamera.SetTarget(1100.0f, 2000.0f);
        Frames(1);
        EXPECT_EQ(gView.cameraY, 0.0f);
        EXPECT_NEAR(gCamera.verticalFactor, c.factor, 1e-3f);
    }
}

TEST_F(CameraTest, GameOverPauseKeepsCatchUpButNotLookAhead)
{
    const float followX = 1000.0f;
    Follow(followX, followX + 0.25f * kView + 100.0f, followX - 0.3f * kView);
    gCamera.Reset();
    const float reset = gCamera.followX;
    gGameState.gameOver = true;
    gView.mouseX = 1024;
    const float before = gView.cameraX;
    Frames(1);
    // One frame moves both the window and the camera 5 px, which is the 500 px/s catch-up; the
    // cursor at the right edge adds nothing.
    EXPECT_FLOAT_EQ(gCamera.followX, reset + 5.0f);
    EXPECT_FLOAT_EQ(gView.cameraX, before + 5.0f);
    EXPECT_EQ(gCamera.verticalFactor, 0.0f);

    // Once the pause is over the factor left by the reset comes into its range.
    gGameState.gameOver = false;
    gView.mouseX = 512;
    Frames(1);
    EXPECT_FLOAT_EQ(gCamera.verticalFactor, 0.1f);
}

TEST_F(CameraTest, HomeZeroesEverythingButTheMode)
{
    Follow(3000.0f, 3200.0f, 2500.0f);
    gCamera.SetMode(Camera::kFreeScroll);
    gCamera.velocityX = gCamera.velocityY = gCamera.scrollX = gCamera.scrollY = 5.0f;
    gCamera.Home();
    for (const float value : {gCamera.velocityX, gCamera.velocityY, gCamera.scrollX, gCamera.scrollY,
                              gCamera.followX, gCamera.verticalFactor, gCamera.targetX, gCamera.targetY})
        EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(gCamera.mode, Camera::kFreeScroll);
    EXPECT_EQ(gView.cameraX, 0.0f);
}

}  // namespace
