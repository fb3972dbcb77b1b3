#pragma once
#include <cstdint>

#include "platform/gfx/math.h"

// Where the scene trees send what they draw: sprite instances for the five layers and
// world lines for the editor's markers and links. The renderer implements it.
class SceneCanvas {
public:
    // Files one sprite instance of the layer (0 to 4) with its world matrix.
    virtual void QueueSprite(int layer, int spriteIndex, const D3DXMATRIX& world) = 0;
    // Queues a world line; colour is an ARGB word.
    virtual void AddLine(float x1, float y1, float x2, float y2, uint32_t colour) = 0;

protected:
    ~SceneCanvas() = default;
};
