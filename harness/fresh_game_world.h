#pragma once
// An empty map on a fresh physics world, with the clock stepping a fixed time a pass, so
// that every benchmark run builds its world the same way from scratch.
#include "app/timer.h"
#include "game/game_state.h"
#include "harness/fresh_physics.h"
#include "world/block.h"
#include "world/structure.h"

namespace harness {

inline void FreshGameWorld(float frameSeconds)
{
    for (Structure* structure : gGameState.structures) {
        for (Block* block : structure->blocks)
            delete block;
        delete structure;
    }
    gGameState.structures.clear();
    gTimer.Init();
    gTimer.delta = frameSeconds;
    RebuildPhysics();
}

}  // namespace harness
