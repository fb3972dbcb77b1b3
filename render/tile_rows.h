#pragma once
// Where a background tile needs drawing, row by row of the screen. The alpha test throws
// away every fragment whose alpha it discards, and a blend of a wholly opaque fragment
// leaves its colour unchanged, so rows where every texel the sampler may read is below
// the test leave no trace, and rows where every one is opaque draw the same unblended.
// Drawing only the rows that show, each with the cheapest blending that gives the same
// picture, spares the fill of the sky above the hills and the blending of opaque ground.
#include <cstdint>
#include <vector>

struct Image;

// The lowest and highest alpha of each texel row of a picture, top row first.
struct AlphaRows {
    std::vector<uint8_t> lowest;
    std::vector<uint8_t> highest;
};

AlphaRows MeasureAlphaRows(const Image& image);
// Whether every texel was measured opaque.
bool Opaque(const AlphaRows& rows);

// A tile's picture stretched between two world heights, with its texture v at each.
struct TileSpan {
    float worldTop, worldBottom;
    float vTop, vBottom;
};

// The screen: its rows and the world height each row's pixel centres sample.
struct ScreenRows {
    int count;
    float worldTop;     // the camera's y: row 0's centre
    float worldPerRow;  // 768 / the back buffer's height
};

enum class RowFill { kHidden, kOpaque, kBlended };

// Screen rows [top, bottom) that draw alike.
struct RowRun {
    int top, bottom;
    RowFill fill;
    bool operator==(const RowRun& other) const
    {
        return top == other.top && bottom == other.bottom && fill == other.fill;
    }
};

// What drawing the tile does to each screen row, in runs from the top, for the alpha the
// alpha test discards up to (-1: none) and whether blending keeps opaque fragments as
// they are. A row is hidden or opaque only when every texel row a bilinear sample near
// it can reach (one more on each side, against rounding) is; texel rows beyond the
// picture clamp to its edge.
std::vector<RowRun> TileRowRuns(const AlphaRows& alpha, const TileSpan& tile, const ScreenRows& screen,
                                int hiddenUpTo, bool blendingKeepsOpaque);
