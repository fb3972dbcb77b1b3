/*
 * Turns the velocity the physics step hands to Update each frame into Pip's walking, turns, jumps
 * and animation frame. Update copies that velocity into vx and vy and steps the animation. It then
 * applies the current surface, runs Walk, UpdateMotionState and Jump in that order, and writes the
 * velocity back. Because Jump runs last, its jump state overrides the state UpdateMotionState has
 * just chosen. SetSurface is called from contacts between updates and keeps the timestamps and the
 * pending-jump flag that UpdateMotionState and Jump read.
 */
#include "game/hero.h"

#include <box2d/b2_math.h>

#include <cmath>

#include "app/timer.h"
#include "app/view.h"
#include "game/game_state.h"
#include "game/particle_system.h"
#include "world/block_colours.h"

namespace {

// First animation frame of each motion state.
constexpr int kFirstFrame[] = {0, 8, 5, 2, 10, 12};

constexpr double kLongFrameSeconds = 0.2;
constexpr double kShortFrameSeconds = 1.0 / 15.0;
constexpr int kTurnFrame = 5;
constexpr int kTurnSteps = 4;

// A jump fires this long after he left white; falls count from this long off ground.
constexpr double kJumpDelay = 0.2;
constexpr double kFallDelay = 0.2;
constexpr double kLongFallDelay = 0.5;
constexpr float kWalkThreshold = 60.0f;
// The charge grows by 200 for each pixel run on white, and the jump speed is its square root: 200
// px of white gives 40000, which is a 200 px/s jump.
constexpr float kJumpChargeRate = 200.0f;
constexpr float kRedBraking = 100.0f;

}  // namespace

Hero::Hero()
    : facingLeft(false),
      facingRight(true),
      vx(-100.0f),
      vy(0.0f),
      maxSpeed(BlockColour::HeroSpeedOn(kAirborne)),
      animClock(0.0),
      jumpCharge(0.0f),
      frame(0),
      motionState(kNoMotion),
      lastOnWhite(Timer::Now()),
      lastGrounded(Timer::Now()),
      jumpPending(false),
      playOnceCount(0),
      playingOnce(false),
      animating(false),
      surface(kAirborne)
{
}

void Hero::SetSurface(int newSurface)
{
    if (newSurface == kWhite)
        lastOnWhite = Timer::Now();
    if (newSurface != kAirborne)
        lastGrounded = Timer::Now();
    if (surface == kWhite && newSurface != kWhite)
        jumpPending = true;
    maxSpeed = BlockColour::HeroSpeedOn(newSurface);
    surface = newSurface;
}

void Hero::SetMotionState(int state)
{
    if (playingOnce)
        return;
    animating = true;
    if (state != motionState) {
        motionState = state;
        animClock = 0.0;
        frame = kFirstFrame[state];
    }
}

void Hero::PlayTurn()
{
    playingOnce = true;
    animating = false;
    playOnceCount = kTurnSteps;
    // Setting kNoMotion makes the next SetMotionState after the turn count as a change, so that
    // state restarts at its first frame.
    motionState = kNoMotion;
    animClock = 0.0;
    frame = kTurnFrame;
}

double Hero::FrameDuration() const
{
    return frame == 0 || frame == 1 || frame == 4 ? kLongFrameSeconds : kShortFrameSeconds;
}

void Hero::AdvanceFrame()
{
    if (!playingOnce && !animating)
        return;
    // Each state loops its own frames: idle 0, 1, 4 at 0.2 s each; jump 2, 3; walk 8, 9; fall 10,
    // 11; long fall 12, 13 at 1/15 s each. The turn frame stays 5 and only counts down.
    switch (frame) {
    case 0: frame = 1; break;
    case 1: frame = 4; break;
    case 4: frame = 0; break;
    case 2: frame = 3; break;
    case 3: frame = 2; break;
    case 8: frame = 9; break;
    case 9: frame = 8; break;
    case 10: frame = 11; break;
    case 11: frame = 10; break;
    case 12: frame = 13; break;
    case 13: frame = 12; break;
    case kTurnFrame:
        if (--playOnceCount == 0)
            playingOnce = false;
        break;
    default: break;
    }
}

void Hero::Update(const float* x, const float* y, float* velocityX, float* velocityY)
{
    const float dt = gTimer.GetDelta();
    vx = *velocityX;
    vy = *velocityY;

    animClock += dt;
    // The loop can step several frames and re-reads the duration of the new frame. For example,
    // walk frame 8 with 0.1 s on the clock loses 1/15 s, shows frame 9, and stops with 0.033 s
    // left.
    while (animClock - FrameDuration() > 0.0) {
        animClock -= FrameDuration();
        AdvanceFrame();
    }

    const bool left = vx < 0.0f;
    if (left != facingLeft) {
        facingLeft = left;
        PlayTurn();
    }
    facingRight = !facingLeft;

    if (surface == kWhite) {
        // The charge is kept across white contacts until a jump spends it.
        jumpCharge += std::fabs(vx) * dt * kJumpChargeRate;
        gParticleSystem.AddDust(*x, *y, vx);
    }
    if (surface == kRed) {
        if (vx > 0.0f)
            vx -= kRedBraking * dt;
        if (vx < 0.0f)
            vx += kRedBraking * dt;
    }
    Walk(dt);
    UpdateMotionState();
    Jump();

    // Jump has already run by this point, so in space mode a pending jump is spent without any
    // effect.
    if (gGameState.IsSpaceMode()) {
        // Pulled one pixel per second towards the cursor; his walking is ignored.
        b2Vec2 pull(gView.CursorWorldX() - *x, gView.CursorWorldY() - *y);
        pull.Normalize();
        *velocityX += pull.x;
        *velocityY += pull.y;
        return;
    }
    *velocityX = vx;
    *velocityY = vy;
}

void Hero::Walk(float dt)
{
    // Only speeds below the maximum are pushed; only red brakes a faster hero.
    if (facingLeft) {
        // Example with maxSpeed 200, vx -190 and dt 0.1: -190 - 35 = -225, which is clamped to
        // -199.99.
        const float acceleration = vx < -50.0f ? 350.0f : 500.0f;
        if (vx >= -maxSpeed) {
            vx -= acceleration * dt;
            if (vx < 0.01f - maxSpeed)
                vx = 0.01f - maxSpeed;
        }
    } else {
        const float acceleration = vx > 50.0f ? 350.0f : 500.0f;
        if (vx <= maxSpeed) {
            vx += acceleration * dt;
            if (vx > maxSpeed - 0.01f)
                vx = maxSpeed - 0.01f;
        }
    }
}

void Hero::UpdateMotionState()
{
    if (motionState != kJump && surface != kAirborne) {
        SetMotionState(vx <= -kWalkThreshold || vx > kWalkThreshold ? kWalk : kIdle);
        return;
    }
    // For 0.2 s after the last ground report nothing changes, so brief gaps between blocks start
    // no fall.
    if (gTimer.ElapsedSince(lastGrounded) <= kFallDelay)
        return;
    if (motionState == kJump && vy > 0.0f)
        SetMotionState(kFall);
    if (gTimer.ElapsedSince(lastGrounded) > kLongFallDelay && motionState != kJump && motionState != kFall)
        SetMotionState(kLongFall);
}

void Hero::Jump()
{
    if (gTimer.ElapsedSince(lastOnWhite) <= kJumpDelay || !jumpPending)
        return;
    vy -= std::sqrt(jumpCharge);
    jumpPending = false;
    SetMotionState(kJump);
    jumpCharge = 0.0f;
}
