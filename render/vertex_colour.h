#pragma once
#include <cstdint>

// A game colour word 0x00BBGGRR (red in the low byte, the top byte ignored) with an
// alpha byte as a vertex colour 0xAARRGGBB.
constexpr uint32_t VertexColour(uint32_t colour, uint32_t alpha)
{
    return (alpha & 0xFF) << 24 | (colour & 0xFF) << 16 | ((colour >> 8) & 0xFF) << 8 | ((colour >> 16) & 0xFF);
}
