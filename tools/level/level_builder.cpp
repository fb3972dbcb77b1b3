#include "tools/level/level_builder.h"

#include <algorithm>

#include "game/game_state.h"
#include "world/block.h"
#include "world/block_colours.h"
#include "world/structure.h"

namespace level {

namespace {
// The game's own blocks are at most four cells long, and the drawing skips a block whose
// reference point (its left end) lies more than that beyond the view.
constexpr int kLongestBlock = 4;

// A row of rectangles from x on, cut at most every four cells, the first cut after
// `firstCut` cells so that rows can be bricked.
void BrickedRow(float x, float y, int cells, int firstCut, uint32_t colour = BlockColour::kBlue,
                int kind = BlockKind::kStone)
{
    int cut = std::min(firstCut > 0 ? firstCut : kLongestBlock, cells);
    for (int done = 0; done < cells;) {
        Put(kRectangle, cut, x + done * kCell, y, colour, kind);
        done += cut;
        cut = std::min(kLongestBlock, cells - done);
    }
}
}  // namespace

void StoneRow(float x, float y, int cells)
{
    BrickedRow(x, y, cells, kLongestBlock);
}

void Row(float x, float y, int cells, uint32_t colour)
{
    BrickedRow(x, y, cells, kLongestBlock, colour, BlockKind::kNormal);
}

Block* Put(int shape, int cells, float x, float y, uint32_t colour, int kind)
{
    gGameState.AddBlock(shape, cells, x, y);
    Block* block = gGameState.structures.back()->blocks.front();
    block->SetColour(colour);
    block->SetKind(kind, true);
    return block;
}

void StoneGround(float x, float top, int cells, int rows)
{
    for (int row = 0; row < rows; ++row)
        BrickedRow(x, top + row * kRow, cells, row % 2 == 0 ? kLongestBlock : kLongestBlock / 2);
}

void StoneRampUp(float x, float top, int steps)
{
    const int fill = 2 * (steps - 1);
    for (int row = 0; row < steps; ++row) {
        const float y = top - (row + 1) * kRow;
        const float slopeX = x + 2 * kCell * row;
        Put(kUpThenFlat, 3, slopeX, y, BlockColour::kBlue, BlockKind::kStone);
        if (fill - 2 * row > 0)
            StoneRow(slopeX + 3 * kCell, y, fill - 2 * row);
    }
}

void StoneRampDown(float x, float top, int steps)
{
    for (int row = 0; row < steps; ++row) {
        const float y = top + row * kRow;
        const float slopeX = x + 2 * kCell * row;
        if (row > 0)
            StoneRow(x, y, 2 * row);
        Put(kFlatThenDown, 3, slopeX, y, BlockColour::kBlue, BlockKind::kStone);
    }
}

void Weld(Block* block)
{
    block->GetStructure()->WeldNearest();
}

}  // namespace level
