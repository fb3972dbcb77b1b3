#pragma once

// Decides where the view looks: follows the hero (mode 0) or glides with scroll input
// (mode 3). The view position itself is the renderer's.
class Camera {
public:
    static constexpr int kFollow = 0;
    static constexpr int kFreeScroll = 3;

    Camera();

    void SetMode(int newMode) { mode = newMode; }
    // The point to follow; the physics step gives the hero's position every frame.
    void SetTarget(float x, float y);
    // Centres the follow window in the current view; at game over.
    void Reset();

    float velocityX, velocityY;
    float scrollX, scrollY;
    float followX;
    float verticalFactor;
    float targetX, targetY;
    int mode;
};

extern Camera gCamera;
