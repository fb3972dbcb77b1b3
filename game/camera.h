#pragma once

// Decides where the view looks: follows the hero (mode 0) or glides with scroll input
// (mode 3). The view position itself is the view's (app/view.h).
class Camera {
public:
    enum Mode : int { kFollow = 0, kFreeScroll = 3 };

    Camera();

    void SetMode(Mode newMode) { mode = newMode; }
    // Free-scroll input, -100 to 100, from the game update in the sandbox and the editor.
    void SetScrollX(float input) { scrollX = input; }
    void SetScrollY(float input) { scrollY = input; }
    // The point to follow: the hero's position, from the physics step while he is
    // followed.
    void SetTarget(float x, float y);
    // Centres the follow window in the current view; at game over.
    void Reset();
    // Every float back to 0 and the view to the level's start; at level start.
    void Home();
    // Once per frame, before drawing: moves the view by the mode.
    void Update();

    float velocityX, velocityY;
    float scrollX, scrollY;
    float followX;
    float verticalFactor;
    float targetX, targetY;
    Mode mode;

private:
    void UpdateFreeScroll(float dt);
    void UpdateFollow(float dt);
    // Follow-mode steps, in UpdateFollow's order: catch up with the target; keep the
    // follow window within the level (true when a limit was hit); where the view's x
    // goes with the horizontal look-ahead; the vertical band with the vertical one.
    void CatchUp(float dt);
    bool KeepFollowWindowInLevel();
    float LookAheadX(float dt, float lookX) const;
    void MoveBand(float dt, float lookY);
};

extern Camera gCamera;
