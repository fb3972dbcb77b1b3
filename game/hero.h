#pragma once
#include <cstdint>

#include "world/hero_surface.h"

// Pip, the walker the player cannot steer. Holds no position: his body is the hero's
// circle in the physics world, whose position and velocity the physics step hands in.
class Hero {
public:
    // Surfaces, set by the contact rules.
    static constexpr int kWhite = HeroSurface::kWhite;
    static constexpr int kGreen = HeroSurface::kGreen;
    static constexpr int kRed = HeroSurface::kRed;
    static constexpr int kOtherBlock = HeroSurface::kOtherBlock;
    static constexpr int kAirborne = HeroSurface::kAirborne;

    // Motion states.
    static constexpr int kNoMotion = -1;
    static constexpr int kIdle = 0;
    static constexpr int kWalk = 1;
    static constexpr int kTurn = 2;
    static constexpr int kJump = 3;
    static constexpr int kFall = 4;
    static constexpr int kLongFall = 5;

    Hero();

    // Once per frame from the physics step: x, y is the body's position (px), read
    // only; vx, vy come in as the body's velocity (px/s) and go out as the velocity it
    // is to have.
    void Update(const float* x, const float* y, float* vx, float* vy);
    // The effect of touching a block of this surface, or of leaving the last one (4).
    void SetSurface(int newSurface);

    // Starts the state's animation; ignored while the turn plays.
    void SetMotionState(int state);
    // Plays the turn frame for four steps.
    void PlayTurn();
    void AdvanceFrame();
    // Seconds the current frame is shown.
    double FrameDuration() const;
    int GetFrame() const { return frame; }

    bool facingLeft;
    bool facingRight;
    float vx;
    float vy;
    float maxSpeed;
    double animClock;
    float jumpCharge;
    int frame;
    int motionState;
    int64_t lastOnWhite;
    int64_t lastGrounded;
    bool jumpPending;
    int playOnceCount;
    bool playingOnce;
    bool animating;
    int surface;

private:
    void Walk(float dt);
    void UpdateMotionState();
    void Jump();
};
