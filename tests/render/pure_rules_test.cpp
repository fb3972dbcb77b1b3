#include <gtest/gtest.h>

#include "render/parallax.h"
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

}  // namespace
