/*
 * Keeps a scenery picture's placement as separate matrices and rebuilds its world matrix after
 * each change, with rotation applied first, then scale, then the parent's offset, then its own
 * translation. Each setter changes one part and calls UpdateWorld. Drawing queues the picture at
 * that world matrix, or at a pose interpolated between stored start and end while an animation
 * runs, and adds a two-line cross for a selected picture.
 */
#include "scene/sprite.h"

#include "scene/scene_canvas.h"

namespace {

// Used for both x and y of a new sprite; z is scaled by 0.
constexpr float kNewSpriteScale = 10.0f;
// The selection cross: 20 px arms in two colours.
constexpr float kMarkerArm = 20.0f;
constexpr uint32_t kMarkerColourA = 0xFF808000;
constexpr uint32_t kMarkerColourB = 0xFF800080;

float Lerp(float from, float to, float t) { return from + (to - from) * t; }

}  // namespace

Sprite::Sprite()
{
    D3DXMatrixIdentity(&local);
    D3DXMatrixIdentity(&world);
    D3DXMatrixIdentity(&rotation);
    D3DXMatrixIdentity(&translation);
    D3DXMatrixIdentity(&home);
    D3DXMatrixScaling(&scale, kNewSpriteScale, kNewSpriteScale, 0.0f);
}

void Sprite::UpdateWorld()
{
    // With D3DX row vectors these three products give rotation x scale x local x translation.
    D3DXMatrixMultiply(&world, &local, &translation);
    D3DXMatrixMultiply(&world, &scale, &world);
    D3DXMatrixMultiply(&world, &rotation, &world);
}

void Sprite::Rotate(float delta)
{
    angle += delta;
    D3DXMatrixRotationZ(&rotation, angle);
    UpdateWorld();
}

void Sprite::SetX(float x)
{
    translation._41 = x;
    UpdateWorld();
}

void Sprite::MoveBy(float up, float right)
{
    // Up is subtracted from y, so up 5 from y 100 gives y 95; the translation is rebuilt, which
    // also sets its z to 0.
    D3DXMatrixTranslation(&translation, translation._41 + right, translation._42 - up, 0.0f);
    UpdateWorld();
}

void Sprite::Shrink()
{
    scale._11 -= 1.0f;
    scale._22 -= 1.0f;
    UpdateWorld();
}

void Sprite::Grow()
{
    scale._11 += 1.0f;
    scale._22 += 1.0f;
    UpdateWorld();
}

void Sprite::SetLocal(const D3DXMATRIX& parentWorld)
{
    local = parentWorld;
    // Only the upper-left 2x2 is reset, so the parent's rotation and x/y scale drop out while its
    // translation row stays.
    local._11 = 1.0f;
    local._12 = 0.0f;
    local._21 = 0.0f;
    local._22 = 1.0f;
    UpdateWorld();
}

void Sprite::SetPosition(float x, float y)
{
    // The local offset is subtracted so that the world position comes out at (x, y): with local at
    // (100, 50), SetPosition(130, 40) stores (30, -10).
    D3DXMatrixTranslation(&translation, x - local._41, y - local._42, 0.0f);
    UpdateWorld();
}

void Sprite::Draw(SceneCanvas& canvas, bool selected)
{
    if (animating) {
        // For example, at t = 0.25 a start x of 0 and an end x of 100 give 25.
        currentPos = {Lerp(startPos.x, endPos.x, t), Lerp(startPos.y, endPos.y, t)};
        currentScale = {Lerp(startScale.x, endScale.x, t), Lerp(startScale.y, endScale.y, t)};
        // The pose just computed is still drawn this once.
        if (t >= 1.0f) {
            animating = false;
            t = 0.0f;
        }
        // Written over the world matrix; the next placement from the parent replaces it.
        world._41 = currentPos.x;
        world._42 = currentPos.y;
        world._11 = currentScale.x;
        world._22 = currentScale.y;
        canvas.QueueSprite(ref.layer, ref.spriteIndex, world);
        return;
    }
    // A node without a picture queues nothing and shows no marker, even when it is selected.
    if (ref.spriteIndex == 0)
        return;
    canvas.QueueSprite(ref.layer, ref.spriteIndex, world);
    if (selected) {
        const float x = world._41, y = world._42;
        // The two diagonals through the origin, each reaching 20 px out on both axes.
        canvas.AddLine(x - kMarkerArm, y + kMarkerArm, x + kMarkerArm, y - kMarkerArm, kMarkerColourA);
        canvas.AddLine(x + kMarkerArm, y + kMarkerArm, x - kMarkerArm, y - kMarkerArm, kMarkerColourB);
    }
}
