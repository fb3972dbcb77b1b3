#include "app/mouse_position.h"

#include "render/renderer.h"

namespace {

constexpr float kScreenHeight = 768.0f;

// A client pixel in units of a screen `units` wide along an axis of `clientSize` pixels.
// Until the window and the view have a size, a pixel counts as one unit.
float ToUnits(int pixel, int clientSize, float units)
{
    if (clientSize <= 0 || units <= 0.0f)
        return static_cast<float>(pixel);
    return static_cast<float>(pixel) / static_cast<float>(clientSize) * units;
}

float UnitsX(LPARAM lParam)
{
    return ToUnits(LowWord(lParam), gRenderer.clientWidth, static_cast<float>(gRenderer.ViewWidth()));
}

float UnitsY(LPARAM lParam)
{
    return ToUnits(HighWord(lParam), gRenderer.clientHeight, kScreenHeight);
}

}  // namespace

int ScreenUnitX(LPARAM lParam)
{
    return static_cast<int>(UnitsX(lParam));
}

int ScreenUnitY(LPARAM lParam)
{
    return static_cast<int>(UnitsY(lParam));
}

int WorldX(LPARAM lParam)
{
    return static_cast<int>(UnitsX(lParam) + gRenderer.cameraX);
}

int WorldY(LPARAM lParam)
{
    return static_cast<int>(UnitsY(lParam) + gRenderer.cameraY);
}
