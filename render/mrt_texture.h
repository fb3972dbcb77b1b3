#pragma once
#include "render/tile_rows.h"

class GfxTexture;

// One texture set for lit 2D drawing: colour, depth and normal maps. A set without its
// own depth or normal map takes the default one and is not lit.
struct MRTTexture {
    GfxTexture* albedo;
    GfxTexture* depth;
    GfxTexture* normal;
    bool lit;
    AlphaRows albedoAlpha;  // of the colour map's rows, as loaded
};
