#include "game/game_state.h"
#include "render/renderer.h"

namespace {

// Clamps the view to its bounds, minimums first; true when either coordinate moved.
bool ClampCamera(Renderer& renderer)
{
    bool clamped = false;
    if (renderer.cameraMinX > renderer.cameraX) {
        renderer.cameraX = renderer.cameraMinX;
        clamped = true;
    }
    if (renderer.cameraMinY > renderer.cameraY) {
        renderer.cameraY = renderer.cameraMinY;
        clamped = true;
    }
    if (renderer.cameraX > renderer.cameraMaxX) {
        renderer.cameraX = renderer.cameraMaxX;
        clamped = true;
    }
    if (renderer.cameraY > renderer.cameraMaxY) {
        renderer.cameraY = renderer.cameraMaxY;
        clamped = true;
    }
    return clamped;
}

// The block under the cursor changes when the view moves, even if the mouse did not.
void RefreshHover(const Renderer& renderer)
{
    gGameState.OnMouseMove(static_cast<int>(renderer.cameraX + static_cast<float>(renderer.mouseX)),
                           static_cast<int>(renderer.cameraY + static_cast<float>(renderer.mouseY)));
}

}  // namespace

bool Renderer::SetCamera(float& x, float& y)
{
    cameraX = x;
    cameraY = y;
    const bool clamped = ClampCamera(*this);
    RefreshHover(*this);
    x = cameraX;
    y = cameraY;
    return clamped;
}

bool Renderer::CentreCamera()
{
    cameraX = 512.0f - static_cast<float>(backBufferWidth) * 0.5f;
    cameraY = 384.0f - static_cast<float>(backBufferHeight) * 0.5f;
    const bool clamped = ClampCamera(*this);
    RefreshHover(*this);
    return clamped;
}
