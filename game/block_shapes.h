#pragma once
// The five shapes a new block can take: its outline and the side flags of its cells.
// Data only, so that whatever shows a shape (the block menu's pictures too) draws it
// from the table the game adds blocks from.
#include "world/connect_point.h"

// An outline x coordinate of a block of n cells.
enum class OutlineX { kZero, kOneCell, kLength, kLastCell };

struct OutlineVertex {
    OutlineX x;
    float y;  // block-local pixels, downwards
};

struct SideFlags {
    bool top, bottom, left, right;
};

// Outline, and the side flags of the first, inner and last cell and of a block of one cell.
struct BlockShape {
    OutlineVertex outline[4];
    SideFlags first, inner, last, single;
};

inline constexpr BlockShape kBlockShapes[] = {
    // 0: rectangle
    {{{OutlineX::kZero, 0}, {OutlineX::kLength, 0}, {OutlineX::kLength, 36}, {OutlineX::kZero, 36}},
     {1, 1, 1, 0}, {1, 1, 0, 0}, {1, 1, 0, 1}, {1, 1, 1, 1}},
    // 1: flat over the first cell, sloping down to the bottom right corner
    {{{OutlineX::kZero, 0}, {OutlineX::kOneCell, 0}, {OutlineX::kLength, 36}, {OutlineX::kZero, 36}},
     {1, 1, 1, 0}, {0, 1, 0, 0}, {0, 1, 0, 0}, {1, 1, 1, 0}},
    // 2: flat under the first cell, sloping up to the top right corner
    {{{OutlineX::kZero, 0}, {OutlineX::kLength, 0}, {OutlineX::kOneCell, 36}, {OutlineX::kZero, 36}},
     {1, 1, 1, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1, 0}},
    // 3: sloping up from the bottom left corner, flat over the last cell
    {{{OutlineX::kLastCell, 0}, {OutlineX::kLength, 0}, {OutlineX::kLength, 36}, {OutlineX::kZero, 36}},
     {0, 1, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 1}, {1, 1, 0, 1}},
    // 4: sloping down from the top left corner, flat under the last cell
    {{{OutlineX::kZero, 0}, {OutlineX::kLength, 0}, {OutlineX::kLength, 36}, {OutlineX::kLastCell, 36}},
     {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 1}, {1, 1, 0, 1}},
};

// The outline coordinate x of a block of cellCount cells, in block-local pixels.
inline float OutlineCoordinate(OutlineX x, int cellCount)
{
    switch (x) {
    case OutlineX::kOneCell:
        return ConnectPoint::kWidth;
    case OutlineX::kLength:
        return static_cast<float>(ConnectPoint::kWidth * cellCount);
    case OutlineX::kLastCell:
        return static_cast<float>(ConnectPoint::kWidth * (cellCount - 1));
    case OutlineX::kZero:
        break;
    }
    return 0.0f;
}
