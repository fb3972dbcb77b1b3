#pragma once
// Puts blocks into the game's block map with the game's own block maker, so a map written
// from it is exactly what the game itself would write.
#include <cstdint>

class Block;

namespace level {

// The block maker's shapes (GameState::AddBlock).
enum Shape {
    kRectangle = 0,
    kFlatThenDown = 1,  // flat over the first cell, sloping down to the right
    kUnderUp = 2,       // sloping up underneath
    kUpThenFlat = 3,    // sloping up from the left, flat over the last cell
    kUnderDown = 4,     // sloping down underneath
};

constexpr float kCell = 30.0f;
constexpr float kRow = 36.0f;

// One block of `cells` cells whose top-left corner is at (x, y) world px.
Block* Put(int shape, int cells, float x, float y, uint32_t colour, int kind);
// One row of stone rectangles from x on, cut into blocks of at most four cells.
void StoneRow(float x, float y, int cells);
// The same in normal blocks of a colour.
void Row(float x, float y, int cells, uint32_t colour);
// Stone ground: `rows` rows of rectangles under a top at y, from x on for `cells` cells,
// each row cut into blocks of at most four cells and bricked against the row above.
void StoneGround(float x, float top, int cells, int rows);
// A stone ramp climbing `steps` rows from the ground top at (x, top) to the right, one
// three-cell slope a row, each resting on the last one's flat cell, filled with stone
// underneath down to the ground top.
void StoneRampUp(float x, float top, int steps);
// The same falling to the right: the ramp's highest row starts at x, its top at `top`.
void StoneRampDown(float x, float top, int steps);
// Welds the block's group to every normal block beside it, as a drop does.
void Weld(Block* block);

}  // namespace level
