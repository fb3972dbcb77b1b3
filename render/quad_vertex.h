#pragma once
#include "platform/gfx/math.h"
#include "platform/gfx/types.h"

// The vertex of every quad the renderer draws: 60 bytes in one stream.
struct QuadVertex {
    D3DXVECTOR3 position;  // x, y in world pixels (y down), z
    D3DXVECTOR3 normal;
    D3DXVECTOR3 tangent;   // direction of growing u
    D3DXVECTOR3 binormal;  // direction of growing v
    float u, v;
    D3DCOLOR colour;       // 0xAARRGGBB
};
static_assert(sizeof(QuadVertex) == 60, "QuadVertex is 60 bytes");

// Its vertex declaration.
extern const D3DVERTEXELEMENT9 kQuadVertexElements[];

// The full-screen passes' vertex: position and one texture coordinate (D3DFVF_XYZ |
// D3DFVF_TEX1), with one spare float.
struct ScreenVertex {
    float x, y, z;
    float u, v;
    float unused;
};
static_assert(sizeof(ScreenVertex) == 24, "ScreenVertex is 24 bytes");
