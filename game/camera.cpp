#include "game/camera.h"

#include "render/renderer.h"

// At static construction the renderer's aspect and camera are still zero, so the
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
    followX = 0.375f * static_cast<float>(gRenderer.ViewWidth()) + gRenderer.cameraX;
    verticalFactor = 0.0f;
}
