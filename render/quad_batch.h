#pragma once
#include <functional>

#include "platform/gfx/resources.h"
#include "render/quad_vertex.h"

// The one way every pass fills the quad vertex buffer: lock with discard, four vertices
// per quad, and when 4000 vertices are in, unlock, draw, lock again; at the end unlock
// and draw what is left, also when nothing is.
class QuadBatch {
public:
    static constexpr unsigned kMaxVertices = 4000;
    using Draw = std::function<void(unsigned vertexCount)>;

    QuadBatch(GfxVertexBuffer* buffer, Draw draw) : buffer(buffer), draw(std::move(draw)) {}

    // Locks the buffer; false (logged) when it cannot.
    bool Begin();
    // The four vertices of the next quad, corners top-left, top-right, bottom-right,
    // bottom-left.
    QuadVertex* Quad() { return vertices + count; }
    // Counts the quad just written and flushes a full buffer; false (logged) when the
    // buffer cannot be locked again, after which the pass must stop.
    bool EndQuad();
    // Draws what is in before the next quad, if anything; false (logged) when the buffer
    // cannot be locked again.
    bool Flush();
    // Unlocks and draws the rest.
    void End();

private:
    bool Lock();

    GfxVertexBuffer* buffer;
    Draw draw;
    QuadVertex* vertices = nullptr;
    unsigned count = 0;
};
