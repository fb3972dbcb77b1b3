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

constexpr float kViewHeight = 768.0f;
// Free scroll: the view moves velocity x 50 px a second; the velocity decays by 500 a
// second without input.
constexpr float kFreeScrollSpeed = 50.0f;
constexpr float kFreeScrollDecay = 500.0f;
// Follow: catch-up speed, and look-ahead speed per unit of input (px a second).
constexpr float kCatchUpSpeed = 500.0f;
constexpr float kLookAheadSpeed = 3.0f;
constexpr int kLookAheadMargin = 150;
constexpr float kLookAheadPerUnit = 0.0066666668f;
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
    const float view = static_cast<float>(gView.ViewWidth());
    const float windowWidth = 0.25f * view;
    const float catchUp = kCatchUpSpeed * dt;
    const float entryFollowX = followX;
    const float factor = verticalFactor;

    // Catch up with the target, horizontally and vertically, at a bounded speed.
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
    const float bandBottom = (0.75f * factor + 0.25f) * kViewHeight;
    if (targetY > gView.cameraY + bandBottom)
        MoveView(0.0f, std::min(targetY - (gView.cameraY + bandBottom), catchUp));
    const float bandTop = 0.75f * factor * kViewHeight;
    if (gView.cameraY + bandTop > targetY)
        MoveView(0.0f, -std::min(gView.cameraY + bandTop - targetY, catchUp));

    // The follow window stays within the level's range.
    bool atLimit = false;
    const float lowLimit = 0.325f * view;
    if (followX < lowLimit) {
        followX = lowLimit;
        atLimit = true;
    }
    if (followX + windowWidth > lowLimit + gView.cameraMaxX) {
        followX = lowLimit + gView.cameraMaxX - windowWidth;
        atLimit = true;
    }

    if (gGameState.gameOver)
        return;

    // Look-ahead: the arrow keys and the cursor within 150 units of an edge.
    const int viewWidth = gView.ViewWidth();
    float lookX = EdgeInput(gKeyTable.IsDown(VK_LEFT), gKeyTable.IsDown(VK_RIGHT), gView.mouseX,
                            kLookAheadMargin, viewWidth - kLookAheadMargin, kLookAheadPerUnit);
    const float lookY = EdgeInput(gKeyTable.IsDown(VK_UP), gKeyTable.IsDown(VK_DOWN), gView.mouseY,
                                  kLookAheadMargin, static_cast<int>(kViewHeight) - kLookAheadMargin,
                                  kLookAheadPerUnit);
    if (atLimit)
        lookX = 0.0f;

    // The follow window keeps 0.075 V to spare on either side of the view.
    float x = gView.cameraX + dt * lookX * kLookAheadSpeed;
    if (x > followX - 0.075f * view)
        x = followX - 0.075f * view;
    if (followX + windowWidth > x + 0.925f * view)
        x = followX + windowWidth - 0.925f * view;

    // Where the vertical band sits: moved with the hero by the vertical look-ahead.
    const float heroHeight = (gPhysics.HeroPosition().y - gView.cameraY) * 0.0013020834f;
    float f = factor;
    if (lookY > 0.0f)
        f = (heroHeight - 0.25f) * 1.3333334f;
    if (lookY < 0.0f)
        f = std::min(f, heroHeight * 1.3333334f);
    f -= dt * lookY * 0.0033333334f;
    if (f < kLowestFactor)
        f = kLowestFactor;
    else if (f > kHighestFactor)
        f = kHighestFactor;
    verticalFactor = f;

    float y = gView.cameraY;
    SetView(x, y);
}
