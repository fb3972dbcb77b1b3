#include <gtest/gtest.h>

#include "platform/gfx/image.h"
#include "render/parallax.h"
#include "render/tile_rows.h"
#include "render/vertex_colour.h"

namespace {

TEST(VertexColourTest, GameColourWordsBecomeArgb)
{
    const struct {
        uint32_t colour, alpha, vertex;
    } cases[] = {
        {0x4A974B, 255, 0xFF4B974A},   // green
        {0x1B28C4, 255, 0xFFC4281B},   // red
        {0xF2F3F2, 255, 0xFFF2F3F2},   // white
        {0x2FCDF5, 255, 0xFFF5CD2F},   // yellow
        {0xAB690D, 255, 0xFF0D69AB},   // blue
        {0xFF6D6E6C, 255, 0xFF6C6E6D}, // stone: the top byte is ignored
        {0x4A974B, 63, 0x3F4B974A},    // a ghost's alpha
        {0x00000000, 0x7F, 0x7F000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VertexColour(c.colour, c.alpha), c.vertex) << std::hex << c.colour;
}

TEST(ParallaxTest, TileSetsMoveByTheirTileCount)
{
    const float maxX = 7168;  // the 4:3 presets
    const struct {
        size_t tiles;
        float cameraX;
        int firstTile;
        float offset;
    } cases[] = {
        {4, 0, 0, 0},                  // at the start every set is at 0
        {8, 3584, 3, 0},               // eight tiles never move against the level
        {8, 7168, 6, 0},
        {1, 0, 0, 0},
        {1, 7168, 0, 7168},            // one tile is carried along all the way
        {2, 7168, 0, 6144},            // the last tile ends at x 8192
        {6, 3584, 2, 1024},
        {10, 7168, 7, -2048},          // more than eight: ahead of the level, no wrap
    };
    for (const auto& c : cases) {
        const ParallaxPlacement place = PlaceTileSet(c.tiles, c.cameraX, maxX);
        EXPECT_EQ(place.firstTile, c.firstTile) << c.tiles << " tiles at " << c.cameraX;
        EXPECT_FLOAT_EQ(place.offset, c.offset) << c.tiles << " tiles at " << c.cameraX;
    }
}

// A picture of 8 texel rows: 0 to 2 clear, 3 from clear to 200, 4 to 7 opaque.
AlphaRows EightRows()
{
    Image picture(2, 8);
    for (int y = 0; y < 8; ++y) {
        picture.Pixel(0, y)[3] = y < 3 ? 0 : y == 3 ? 200 : 255;
        picture.Pixel(1, y)[3] = y < 4 ? 0 : 255;
    }
    return MeasureAlphaRows(picture);
}

TEST(TileRowsTest, AlphaRowsHoldEachRowsLowestAndHighest)
{
    const AlphaRows rows = EightRows();
    EXPECT_EQ(rows.lowest, (std::vector<uint8_t>{0, 0, 0, 0, 255, 255, 255, 255}));
    EXPECT_EQ(rows.highest, (std::vector<uint8_t>{0, 0, 0, 200, 255, 255, 255, 255}));
}

// Drawn one texel a row, each screen row's centre between two texel rows: a row is hidden
// or opaque only when the texel rows one beyond those it samples are too.
TEST(TileRowsTest, ScreenRowsRunByWhatTheTileLeavesThere)
{
    const TileSpan tile = {0, 8, 0, 1};
    using R = RowFill;
    const struct {
        const char* name;
        AlphaRows alpha;
        int screenRows;
        int hiddenUpTo;
        bool blendingKeepsOpaque;
        std::vector<RowRun> runs;
    } cases[] = {
        {"clear, mixed, opaque", EightRows(), 8, 8, true, {{0, 2, R::kHidden}, {2, 6, R::kBlended}, {6, 8, R::kOpaque}}},
        {"blending that changes opaque colours", EightRows(), 8, 8, false, {{0, 2, R::kHidden}, {2, 8, R::kBlended}}},
        {"no alpha test", EightRows(), 8, -1, true, {{0, 6, R::kBlended}, {6, 8, R::kOpaque}}},
        {"rows below the tile", EightRows(), 12, 8, true,
         {{0, 2, R::kHidden}, {2, 6, R::kBlended}, {6, 10, R::kOpaque}, {10, 12, R::kHidden}}},
        {"a picture not measured", AlphaRows{}, 8, 8, true, {{0, 8, R::kBlended}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<RowRun> runs = TileRowRuns(c.alpha, tile, {c.screenRows, 0.0f, 1.0f}, c.hiddenUpTo,
                                                     c.blendingKeepsOpaque);
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i)
            EXPECT_TRUE(runs[i] == c.runs[i]) << i << ": " << runs[i].top << " to " << runs[i].bottom;
    }
}

}  // namespace
