#pragma once
// What the block-state fuzzer does with a map that loaded, shared with the test that
// replays its corpus.
#include <algorithm>
#include <vector>

#include "game/game_state.h"
#include "world/block.h"
#include "world/structure.h"

namespace blockfuzz {

// Every group of two or more loses its first block, falls apart into its connected
// parts, and the lost block welds back to whatever it faces.
inline void PlayWithMap()
{
    const std::list<Structure*>& current = gGameState.structures;
    const std::vector<Structure*> groups(current.begin(), current.end());
    for (Structure* group : groups) {
        // A weld merges a group away: one already gone is skipped, not read.
        if (std::find(current.begin(), current.end(), group) == current.end() || group->blocks.size() < 2)
            continue;
        Block* taken = group->blocks.front();
        taken->SplitOff();
        group->SplitDisconnected();
        taken->structure->WeldNearest();
    }
}

// Whatever the game saves it must read back.
inline bool SavesAndReadsBack()
{
    return gGameState.SaveBlocks("fuzz.db") && gGameState.LoadBlocks("fuzz.db");
}

}  // namespace blockfuzz
