#pragma once
#include "platform/gfx/math.h"

class SceneCanvas;

// One placed picture of the scene layers. Its placement is six matrices; after every
// change world = rotation x scale x local x translation, so drawing and the children
// only read it. It also carries the home-to-pose animation the intro drives.
class Sprite {
public:
    // What the sprite shows: index 0 is no picture (a grouping point, as every layer root).
    struct Ref {
        int spriteIndex = 0;
        int layer = 0;  // which of the five sprite layers receives it
    };
    struct Vector2 {
        float x = 0.0f, y = 0.0f;
    };

    // Identity matrices and a scale of 10; world stays identity until the first change.
    Sprite();

    // Turns by delta radians more; the rotation is rebuilt from the whole angle.
    void Rotate(float delta);
    // The own offset's x: the frame shifts a layer root by its parallax with it.
    void SetX(float x);
    // Moves by up (towards the top of the screen) and right, pixels.
    void MoveBy(float up, float right);
    // One unit smaller or larger on both axes, without bound (past 0 it mirrors).
    void Shrink();
    void Grow();
    // The parent's placement: its world matrix with rotation and size taken out, so a
    // child follows its parent's position only.
    void SetLocal(const D3DXMATRIX& parentWorld);
    // Puts the sprite's world position at (x, y), whatever the parent's placement.
    void SetPosition(float x, float y);

    // Queues the picture (and, when selected, a cross marker). While animating it is
    // queued at the pose interpolated with t, whatever its index; once t reaches 1 the
    // animation ends.
    void Draw(SceneCanvas& canvas, bool selected);

    Ref ref;
    D3DXMATRIX local;
    D3DXMATRIX world;
    D3DXMATRIX rotation;
    D3DXMATRIX translation;
    D3DXMATRIX scale;
    D3DXMATRIX home;  // the animation's start pose: only _11, _22, _41 and _42 count
    float angle = 0.0f;
    bool animating = false;
    float t = 0.0f;  // 0 at the home pose, 1 at the end pose; set by the animation's driver
    float speed = 0.01f;
    Vector2 startPos, endPos, currentPos;
    Vector2 startScale, endScale, currentScale;

private:
    void UpdateWorld();
};
