/*
 * Drives a Hero through simulated frames on the fixture's fake clock. Each frame advances the
 * clock, then hands Update the test's own position and velocity, which Update reads and rewrites
 * as the physics step would. The cases cover the starting state, the speed each surface pushes
 * towards, the jump charged on white, and the turn, idle, walk, jump and fall animation states.
 * The last case checks the pull towards the cursor in space mode.
 */
#include <cmath>

#include "app/view.h"
#include "tests/support/world_fixture.h"

using testworld::AdvanceFrame;
using testworld::WorldTest;

namespace {

class HeroTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        // The hero is rebuilt after the fixture has set the clock, so its times start at gFakeNow,
        // as the first test expects.
        hero = Hero();
    }

    // One frame of `seconds` with the body's velocity fed back, as the physics step does.
    void Frame(double seconds)
    {
        AdvanceFrame(seconds);
        hero.Update(&x, &y, &vx, &vy);
    }
    void Run(double seconds, double frame = 0.01)
    {
        // The small margin stops rounding in the summed t from adding a frame, so Run(0.19) at
        // 0.01 s takes 19 frames.
        for (double t = 0; t < seconds - 1e-9; t += frame)
            Frame(frame);
    }

    Hero hero;
    float x = 500, y = 300, vx = 0, vy = 0;
};

TEST_F(HeroTest, StartsAirborneFacingRightWithNoMotionState)
{
    EXPECT_FALSE(hero.facingLeft);
    EXPECT_TRUE(hero.facingRight);
    // This is the hero's own field, not the test's vx, which is the body velocity passed to
    // Update.
    EXPECT_EQ(hero.vx, -100.0f);
    EXPECT_EQ(hero.maxSpeed, 50.0f);
    EXPECT_EQ(hero.surface, Hero::kAirborne);
    EXPECT_EQ(hero.motionState, Hero::kNoMotion);
    EXPECT_EQ(hero.playOnceCount, 0);
    EXPECT_EQ(hero.lastOnWhite, testworld::gFakeNow);
    // The first request always takes effect.
    hero.SetMotionState(Hero::kIdle);
    EXPECT_TRUE(hero.animating);
    EXPECT_EQ(hero.frame, 0);
}

TEST_F(HeroTest, SpeedBySurface)
{
    const struct {
        int surface;
        float start;
        double seconds;
        float expected;
    } cases[] = {
        {Hero::kGreen, 0, 0.05, 25.0f},       // 500 px/s² up to 50 ...
        {Hero::kGreen, 0, 0.2, 86.5f},        // ... then 350 px/s² above 50
        {Hero::kGreen, 0, 1.0, 99.99f},
        {Hero::kOtherBlock, 0, 1.0, 49.99f},
        {Hero::kWhite, 0, 1.0, 49.99f},
        {Hero::kRed, 0, 1.0, 9.99f},          // settles just below 10
        {Hero::kRed, 50, 0.1, 40.0f},         // faster than that: brakes at 100 px/s²
        {Hero::kOtherBlock, 80, 1.0, 80.0f},  // too fast for yellow: keeps its speed
        {Hero::kGreen, -20, 0.02, -30.0f},    // facing left
    };
    for (const auto& c : cases) {
        Hero fresh;
        // Each case starts from a new hero, so the charge, timers and state left by the previous
        // surface do not carry over.
        hero = fresh;
        hero.SetSurface(c.surface);
        vx = c.start;
        vy = 0;
        Run(c.seconds);
        EXPECT_NEAR(vx, c.expected, 0.02f) << c.surface << " from " << c.start << " for " << c.seconds;
    }
}

TEST_F(HeroTest, WalkingOnWhiteChargesAJumpThatFiresAfterLeaving)
{
    // Each contact frame on white leaves one dust particle, so 100 frames add 100.
    const size_t dustBefore = gParticleSystem.particles.size();
    for (int i = 0; i < 100; ++i) {
        hero.SetSurface(Hero::kWhite);  // as every step of contact does
        vx = 50;
        vy = 0;
        Frame(0.01);
    }
    EXPECT_NEAR(hero.jumpCharge, 10000.0f, 1.0f);
    EXPECT_EQ(gParticleSystem.particles.size(), dustBefore + 100);

    hero.SetSurface(Hero::kAirborne);
    EXPECT_TRUE(hero.jumpPending);
    EXPECT_EQ(hero.maxSpeed, 50.0f);
    vy = 0;
    // For 0.19 s after leaving white the jump has not fired; the next 0.02 s frame carries it past
    // 0.2 s, sets vy to about -100 and spends the charge, and the frame after that leaves vy
    // alone.
    Run(0.19);
    EXPECT_EQ(vy, 0.0f);
    Frame(0.02);
    EXPECT_NEAR(vy, -100.0f, 0.05f);
    EXPECT_FALSE(hero.jumpPending);
    EXPECT_EQ(hero.jumpCharge, 0.0f);
    Frame(0.01);
    EXPECT_NEAR(vy, -100.0f, 0.05f);
}

TEST_F(HeroTest, TurningShowsTheTurnFrameForFourShortSteps)
{
    hero.SetSurface(Hero::kOtherBlock);
    vx = 50;
    Run(0.5);
    vx = -70;  // walks the other way now
    // Reversing vx flips the facing flags and plays frame 5 once, which blocks other state
    // requests.
    Frame(0.01);
    EXPECT_TRUE(hero.facingLeft);
    EXPECT_FALSE(hero.facingRight);
    EXPECT_EQ(hero.frame, 5);
    EXPECT_TRUE(hero.playingOnce);
    hero.SetMotionState(Hero::kWalk);  // ignored during the turn
    EXPECT_EQ(hero.frame, 5);

    // About 0.26 s since the turn is still under four steps of 1/15 s, about 0.267 s, so frame 5
    // remains.
    Run(0.25);
    EXPECT_EQ(hero.frame, 5);
    Run(0.03);  // four steps of 1/15 s are over: he walks
    EXPECT_FALSE(hero.playingOnce);
    EXPECT_EQ(hero.motionState, Hero::kWalk);
    EXPECT_TRUE(hero.frame == 8 || hero.frame == 9);
}

TEST_F(HeroTest, WalkOrIdleByHorizontalSpeed)
{
    const struct {
        float vx;
        int state;
        int frame;
    } cases[] = {{-60.0f, Hero::kWalk, 8}, {60.0f, Hero::kIdle, 0}, {60.5f, Hero::kWalk, 8}};
    for (const auto& c : cases) {
        Hero fresh;
        hero = fresh;
        hero.facingLeft = c.vx < 0;
        hero.SetSurface(Hero::kOtherBlock);
        hero.maxSpeed = 1.0f;  // no push, keeps the speed below
        vx = c.vx;
        Frame(0.001);
        EXPECT_EQ(hero.motionState, c.state) << c.vx;
        EXPECT_EQ(hero.frame, c.frame) << c.vx;
    }
}

TEST_F(HeroTest, IdleFramesCycleEveryFifthOfASecond)
{
    hero.SetSurface(Hero::kOtherBlock);
    // Each row adds its seconds to the last; idle frames run 0, 1, 4 and back to 0, one step per
    // 0.2 s, so a row lands just before or just after a step.
    const struct {
        double seconds;
        int frame;
    } frames[] = {
        {0.01, 0},                           // the idle state begins
        {0.19, 0}, {0.02, 1}, {0.18, 1},     // 0 -> 1 after 0.2 s
        {0.02, 4}, {0.18, 4}, {0.02, 0},     // 1 -> 4 -> 0
        {0.18, 0}, {0.02, 1},
    };
    for (const auto& f : frames) {
        vx = 0;  // standing: slower than a walk
        Frame(f.seconds);
        EXPECT_EQ(hero.motionState, Hero::kIdle);
        EXPECT_EQ(hero.frame, f.frame);
    }
}

TEST_F(HeroTest, AirborneWithoutAJumpBecomesALongFall)
{
    hero.SetSurface(Hero::kOtherBlock);
    Frame(0.01);
    hero.SetSurface(Hero::kAirborne);
    vy = 100;
    // Falling without a jump, the long fall has not started after 0.4 s and has started by 0.55 s.
    Run(0.4);
    EXPECT_NE(hero.motionState, Hero::kLongFall);
    Run(0.15);
    EXPECT_EQ(hero.motionState, Hero::kLongFall);
    EXPECT_TRUE(hero.frame == 12 || hero.frame == 13);
}

TEST_F(HeroTest, JumpTurnsIntoAFallWhenMovingDown)
{
    hero.SetSurface(Hero::kOtherBlock);
    hero.SetMotionState(Hero::kJump);
    hero.SetSurface(Hero::kAirborne);
    vy = -50;
    // While vy is negative he is still rising and keeps the jump state; the first frame with a
    // positive vy switches to the fall, frame 10.
    Run(0.25);
    EXPECT_EQ(hero.motionState, Hero::kJump);
    vy = 20;
    Frame(0.01);
    EXPECT_EQ(hero.motionState, Hero::kFall);
    EXPECT_EQ(hero.frame, 10);
}

TEST_F(HeroTest, LandingInTheJumpStateKeepsTheJumpFramesUntilAirborneAgain)
{
    hero.SetSurface(Hero::kOtherBlock);
    hero.SetMotionState(Hero::kJump);
    // Surface contact is set again before every frame, as the physics contacts do, yet the jump
    // state stays.
    for (int i = 0; i < 50; ++i) {
        hero.SetSurface(Hero::kOtherBlock);  // every step of contact
        vx = 0;
        vy = 20;
        Frame(0.01);
    }
    EXPECT_EQ(hero.motionState, Hero::kJump);
    EXPECT_TRUE(hero.frame == 2 || hero.frame == 3);

    // Last grounded one frame ago: the fall waits for more than 0.2 s off the ground.
    hero.SetSurface(Hero::kAirborne);
    Run(0.18);
    EXPECT_EQ(hero.motionState, Hero::kJump);
    Run(0.02);
    EXPECT_EQ(hero.motionState, Hero::kFall);
}

TEST_F(HeroTest, SpaceModePullsOnePixelPerSecondTowardsTheCursor)
{
    gGameState.spaceMode = true;
    gView.cameraX = 100;
    gView.mouseX = 700;  // cursor at (800, 700)
    gView.mouseY = 700;
    x = 500;
    y = 300;
    for (int surface : {Hero::kRed, Hero::kGreen, Hero::kAirborne}) {
        hero.SetSurface(surface);
        vx = 12;
        vy = -7;
        Frame(0.01);
        // The offset to the cursor is (300, 400), length 500, so the velocity changes by the unit
        // vector (0.6, 0.8), the same on every surface.
        EXPECT_NEAR(vx, 12.0f + 0.6f, 1e-5) << surface;
        EXPECT_NEAR(vy, -7.0f + 0.8f, 1e-5) << surface;
    }
    // Right at the cursor: no pull.
    x = 800;
    y = 700;
    vx = 3;
    vy = 4;
    Frame(0.01);
    EXPECT_EQ(vx, 3.0f);
    EXPECT_EQ(vy, 4.0f);
}

}  // namespace
