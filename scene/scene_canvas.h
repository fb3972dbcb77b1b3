#pragma once
#include "platform/gfx/math.h"
#include "world/line_sink.h"

// Where the scene trees send what they draw: sprite instances for the five layers, and
// world lines (LineSink::AddLine) for the editor's markers and links. The renderer
// implements it and hands itself to Node::Draw.
class SceneCanvas : public LineSink {
public:
    // Files one sprite instance of the layer (0 to 4) with its world matrix.
    virtual void QueueSprite(int layer, int spriteIndex, const D3DXMATRIX& world) = 0;

protected:
    ~SceneCanvas() = default;
};
