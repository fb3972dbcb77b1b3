#include "game/camera.h"

#include <algorithm>

#include "app/key_table.h"
#include "app/timer.h"
#include "app/view.h"
#include "game/edge_input.h"
#include "game/game_state.h"
#include "game/menu_link.h"
#include "platform/win32.h"
#include "world/physics.h"

namespace {

// Free scroll: the view moves velocity x 50 px a second; the velocity decays by 500 a
// second without input.
constexpr float kFreeScrollSpeed = 50.0f;
constexpr float kFreeScrollDecay = 500.0f;
// Follow: catch-up speed, and look-ahead speed per unit of input (px a second).
constexpr float kCatchUpSpeed = 500.0f;
constexpr float kLookAheadSpeed = 3.0f;
constexpr int kLookAheadMargin = 150;
constexpr float kLookAheadPerUnit = 0.0066666668f;
// The follow window is a quarter of the view wide, never nearer the level's start than
// 0.325 of a view, and keeps 0.075 of a view to spare on either side.
constexpr float kWindowShare = 0.25f;
constexpr float kLowLimitShare = 0.325f;
constexpr float kSpareShare = 0.075f;
// The vertical band is a quarter of the view high; the factor places its top within the
// other three quarters, 0.1 to 0.9 of the way down.
constexpr float kBandHeight = 0.25f;
constexpr float kBandRange = 0.75f;
constexpr float kPerViewHeight = 1.0f / View::kHeight;
constexpr float kPerBandRange = 1.3333334f;       // 1 / 0.75
constexpr float kFactorPerLookSecond = 0.0033333334f;  // 1 / 300
constexpr float kLowestFactor = 0.1f;
constexpr float kHighestFactor = 0.9f;

float TowardsZero(float velocity, float step)
{
    if (velocity > 0.0f)
        return std::max(0.0f, velocity - step);
    if (velocity < 0.0f)
        return std::min(0.0f, velocity + step);
    return velocity;
}

// Moves the view; the block under the still cursor changes with it.
bool SetView(float& x, float& y)
{
    const bool clamped = gView.SetCamera(x, y);
    gGameState.OnViewMoved();
    return clamped;
}

void MoveView(float dx, float dy)
{
    float x = gView.cameraX + dx;
    float y = gView.cameraY + dy;
    SetView(x, y);
}

}  // namespace

// At static construction the view's aspect and camera are still zero, so the
// centred follow window starts at 0 like every other field.
Camera::Camera()
    : velocityX(0.0f),
      velocityY(0.0f),
      scrollX(0.0f),
      scrollY(0.0f),
      followX(0.0f),
      verticalFactor(0.0f),
      targetX(0.0f),
      targetY(0.0f),
      mode(kFollow)
{
}

void Camera::SetTarget(float x, float y)
{
    targetX = x;
    targetY = y;
}

void Camera::Reset()
{
    followX = 0.375f * static_cast<float>(gView.ViewWidth()) + gView.cameraX;
    verticalFactor = 0.0f;
}

void Camera::Home()
{
    velocityX = velocityY = 0.0f;
    scrollX = scrollY = 0.0f;
    followX = 0.0f;
    verticalFactor = 0.0f;
    targetX = targetY = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    SetView(x, y);
}

void Camera::Update()
{
    const float dt = gTimer.GetDelta();
    switch (mode) {
    case kFollow:
        UpdateFollow(dt);
        break;
    case kFreeScroll:
        UpdateFreeScroll(dt);
        break;
    default:
        break;
    }
}

void Camera::UpdateFreeScroll(float dt)
{
    if (gMenuLink->IsVisible()) {
        velocityX = 0.0f;
        return;
    }
    velocityX += scrollX * dt;
    velocityY += scrollY * dt;
    // The glide dies away once the input stops.
    if (scrollX == 0.0f)
        velocityX = TowardsZero(velocityX, kFreeScrollDecay * dt);
    if (scrollY == 0.0f)
        velocityY = TowardsZero(velocityY, kFreeScrollDecay * dt);

    const float wantedX = gView.cameraX + velocityX * dt * kFreeScrollSpeed;
    const float wantedY = gView.cameraY + velocityY * dt * kFreeScrollSpeed;
    float x = wantedX;
    float y = wantedY;
    if (SetView(x, y)) {
        // Dead stop at the ends of the level.
        if (x != wantedX)
            velocityX = 0.0f;
        if (y != wantedY)
            velocityY = 0.0f;
    }
}

void Camera::UpdateFollow(float dt)
{
    CatchUp(dt);
    const bool atLimit = KeepFollowWindowInLevel();
    // No look-ahead during the game-over pause.
    if (gGameState.gameOver)
        return;
    float lookX = EdgeInput(gKeyTable.IsDown(VK_LEFT), gKeyTable.IsDown(VK_RIGHT), gView.mouseX, kLookAheadMargin,
                            gView.ViewWidth() - kLookAheadMargin, kLookAheadPerUnit);
    const float lookY = EdgeInput(gKeyTable.IsDown(VK_UP), gKeyTable.IsDown(VK_DOWN), gView.mouseY,
                                  kLookAheadMargin, static_cast<int>(View::kHeight) - kLookAheadMargin,
                                  kLookAheadPerUnit);
    if (atLimit)
        lookX = 0.0f;
    float x = LookAheadX(dt, lookX);
    MoveBand(dt, lookY);
    float y = gView.cameraY;
    SetView(x, y);
}

void Camera::CatchUp(float dt)
{
    const float windowWidth = kWindowShare * static_cast<float>(gView.ViewWidth());
    const float catchUp = kCatchUpSpeed * dt;
    const float entryFollowX = followX;
    if (targetX > entryFollowX + windowWidth) {
        const float d = std::min(targetX - (entryFollowX + windowWidth), catchUp);
        followX = entryFollowX + d;
        MoveView(d, 0.0f);
    }
    if (entryFollowX > targetX) {
        const float d = std::min(entryFollowX - targetX, catchUp);
        followX -= d;
        MoveView(-d, 0.0f);
    }
    // The band from the factor on entry, the view's y read anew before each test.
    const float bandBottom = (kBandRange * verticalFactor + kBandHeight) * View::kHeight;
    if (targetY > gView.cameraY + bandBottom)
        MoveView(0.0f, std::min(targetY - (gView.cameraY + bandBottom), catchUp));
    const float bandTop = kBandRange * verticalFactor * View::kHeight;
    if (gView.cameraY + bandTop > targetY)
        MoveView(0.0f, -std::min(gView.cameraY + bandTop - targetY, catchUp));
}

bool Camera::KeepFollowWindowInLevel()
{
    const float view = static_cast<float>(gView.ViewWidth());
    const float windowWidth = kWindowShare * view;
    const float lowLimit = kLowLimitShare * view;
    bool atLimit = false;
    if (followX < lowLimit) {
        followX = lowLimit;
        atLimit = true;
    }
    if (followX + windowWidth > lowLimit + gView.cameraMaxX) {
        followX = lowLimit + gView.cameraMaxX - windowWidth;
        atLimit = true;
    }
    return atLimit;
}

float Camera::LookAheadX(float dt, float lookX) const
{
    // The follow window keeps a margin to spare on either side of the view.
    const float view = static_cast<float>(gView.ViewWidth());
    float x = gView.cameraX + dt * lookX * kLookAheadSpeed;
    if (x > followX - kSpareShare * view)
        x = followX - kSpareShare * view;
    if (followX + kWindowShare * view > x + (1.0f - kSpareShare) * view)
        x = followX + kWindowShare * view - (1.0f - kSpareShare) * view;
    return x;
}

void Camera::MoveBand(float dt, float lookY)
{
    // The hero's height in the view, as a share of it; the band moves with him when
    // the player looks up or down.
    const float heroHeight = (gPhysics.HeroPosition().y - gView.cameraY) * kPerViewHeight;
    float f = verticalFactor;
    if (lookY > 0.0f)
        f = (heroHeight - kBandHeight) * kPerBandRange;
    if (lookY < 0.0f)
        f = std::min(f, heroHeight * kPerBandRange);
    f -= dt * lookY * kFactorPerLookSecond;
    if (f < kLowestFactor)
        f = kLowestFactor;
    else if (f > kHighestFactor)
        f = kHighestFactor;
    verticalFactor = f;
}
