#pragma once
#include <list>

// The view state the rest of the game reads and writes; the drawing resources join it
// with the renderer proper.
class Renderer {
public:
    // One queued line: a start z of 0 marks a world line that fades with the menu.
    struct SketchLine {
        int textureRow;
        unsigned colour;
        float x1, y1, z1;
        float x2, y2, z2;
    };

    // Width of the screen-unit space and of the world view: int(aspect x 768).
    int ViewWidth() const { return static_cast<int>(aspect * 768.0f); }
    // Tab: the G-buffer view steps through its three modes.
    void CycleBufferView() { bufferViewMode = (bufferViewMode + 1) % 3; }

    // Moves the view to (x, y) world px within its bounds, writes the clamped position
    // back and renews the hover under the cursor; true when it clamped.
    bool SetCamera(float& x, float& y);
    // Centres the view on the 1024 x 768 screen, clamped likewise; true when it clamped.
    bool CentreCamera();

    // Queues a world line (texture row 0) if the line object exists; else logs.
    void AddLine(float x1, float y1, float x2, float y2, unsigned colour);
    // Queues the closed outline through `count` points given as x, y pairs.
    void DrawPolygonOutline(const float* points, int count, unsigned colour);

    float surfaceClear[3];
    int bufferViewMode;

    std::list<SketchLine> sketchLines;
    bool lineReady;
    int backBufferWidth, backBufferHeight;
    int clientWidth, clientHeight;
    float aspect;
    float cameraX, cameraMinX, cameraMaxX;
    float cameraY, cameraMinY, cameraMaxY;
    float backgroundAlpha;
    bool postUsable;
    bool mrtUsable;
    bool lightingOn;
    int mouseX, mouseY;
    float menuAlpha;
};

extern Renderer gRenderer;
