#include "app/view.h"

namespace {

// A client pixel in units of a screen `units` wide along an axis of `clientSize` pixels.
// Until the window and the view have a size, a pixel counts as one unit.
float ToUnits(int pixel, int clientSize, float units)
{
    if (clientSize <= 0 || units <= 0.0f)
        return static_cast<float>(pixel);
    return static_cast<float>(pixel) / static_cast<float>(clientSize) * units;
}

}  // namespace

bool View::SetCamera(float& x, float& y)
{
    cameraX = x;
    cameraY = y;
    bool clamped = false;
    if (cameraMinX > cameraX) {
        cameraX = cameraMinX;
        clamped = true;
    }
    if (cameraMinY > cameraY) {
        cameraY = cameraMinY;
        clamped = true;
    }
    if (cameraX > cameraMaxX) {
        cameraX = cameraMaxX;
        clamped = true;
    }
    if (cameraY > cameraMaxY) {
        cameraY = cameraMaxY;
        clamped = true;
    }
    x = cameraX;
    y = cameraY;
    return clamped;
}

bool View::CentreCamera()
{
    float x = 512.0f - static_cast<float>(backBufferWidth) * 0.5f;
    float y = 384.0f - static_cast<float>(backBufferHeight) * 0.5f;
    return SetCamera(x, y);
}

float View::ClientToScreenX(int pixel) const
{
    return ToUnits(pixel, clientWidth, static_cast<float>(ViewWidth()));
}

float View::ClientToScreenY(int pixel) const
{
    return ToUnits(pixel, clientHeight, kHeight);
}

bool View::IsNear(float x, float y, float margin) const
{
    const float width = static_cast<float>(ViewWidth());
    return !(cameraX > x + margin || cameraY > y + margin || x - margin > cameraX + width ||
             y - margin > cameraY + kHeight);
}

void View::SetClientSize(int width, int height)
{
    clientWidth = width;
    clientHeight = height;
}
