#include "app/mouse_position.h"

#include "render/renderer.h"

namespace {

constexpr float kScreenHeight = 768.0f;

// A client pixel in units of a screen `units` wide along an axis of `clientSize` pixels.
// Without a client size (none reported yet) a pixel counts as one unit.
float ToUnits(int pixel, int clientSize, float units)
{
    const float extent = clientSize > 0 ? static_cast<float>(clientSize) : units;
    return static_cast<float>(pixel) / extent * units;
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
