#pragma once

// What the screen shows of the level and where the cursor is on it: the camera
// position and its bounds, the aspect, the client and back-buffer sizes, the cursor and
// how the frame lights the level. The window procedure stores the sizes and the
// cursor, the camera moves the view, the renderer draws from it.
struct View {
    // The screen is 768 units high, and as many world pixels, whatever the window.
    static constexpr float kHeight = 768.0f;
    // Text is placed in a fixed space kTextWidth wide and kHeight high, whatever the
    // aspect, and scaled to the back buffer.
    static constexpr float kTextWidth = 1024.0f;

    // Camera position (top-left corner of the view, world pixels), clamped to its
    // bounds, minimums first; true when a clamp applied. SetCamera writes the clamped
    // values back. Whoever moves the view renews the hover, as the cursor now points
    // elsewhere in the level.
    bool SetCamera(float& x, float& y);
    // The view centred on the first 1024 x 768 pixels of the level for the back buffer.
    bool CentreCamera();
    // The camera's bounds: the right end of its range, which has no height, and its
    // start at the level's top-left corner.
    void SetCameraMaxX(float x)
    {
        cameraMaxX = x;
        cameraMaxY = 0.0f;
    }
    void ResetCameraMin()
    {
        cameraMinX = 0.0f;
        cameraMinY = 0.0f;
    }

    // Screen units to world pixels.
    float ScreenToWorldX(float x) const { return cameraX + x; }
    float ScreenToWorldY(float y) const { return cameraY + y; }
    // The cursor in world pixels.
    float CursorWorldX() const { return ScreenToWorldX(static_cast<float>(mouseX)); }
    float CursorWorldY() const { return ScreenToWorldY(static_cast<float>(mouseY)); }
    // A client pixel in screen units: int(aspect x 768) wide, 768 high, scaled by the
    // current client size, so a resized window still hits what is under the cursor.
    float ClientToScreenX(int pixel) const;
    float ClientToScreenY(int pixel) const;
    // Width of the screen-unit space and of the world view: int(aspect x 768).
    int ViewWidth() const { return static_cast<int>(aspect * kHeight); }
    // Whether the world point lies within the margin (px) of the view.
    bool IsNear(float x, float y, float margin) const;

    // Stores the client size (WM_SIZE).
    void SetClientSize(int width, int height);

    float cameraX = 0.0f, cameraMinX = 0.0f, cameraMaxX = 0.0f;
    float cameraY = 0.0f, cameraMinY = 0.0f, cameraMaxY = 0.0f;
    float aspect = 0.0f;
    int clientWidth = 0, clientHeight = 0;
    int backBufferWidth = 0, backBufferHeight = 0;
    // The cursor in screen units.
    int mouseX = 0, mouseY = 0;
    // The lighting switch (key G, the cut-scene) and the background quad's alpha (the
    // victory fade).
    bool lightingOn = false;
    float backgroundAlpha = 0.0f;
};

extern View gView;
