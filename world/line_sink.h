#pragma once
#include <cstdint>

class Block;

// Where the world's outlines go: the renderer queues them for the frame. main points
// gLineSink at it.
class LineSink {
public:
    // Whether the block lies near enough to the view to be drawn.
    virtual bool IsBlockVisible(const Block* block) const = 0;
    // A world line (0xAABBGGRR colour) of a texture row of the line texture.
    virtual void AddSketchLine(float x1, float y1, float x2, float y2, int textureRow, uint32_t colour) = 0;
    // A world line of texture row 0, and a closed outline of count (x, y) points.
    virtual void AddLine(float x1, float y1, float x2, float y2, uint32_t colour) = 0;
    virtual void DrawPolygonOutline(const float* points, int count, uint32_t colour) = 0;

protected:
    ~LineSink() = default;
};

extern LineSink* gLineSink;
