// libFuzzer target: any bytes as a block-state file, through the game's own loader on a
// real Box2D world, then what a player can do to a loaded map: split, weld, save, reload.
// Build with clang: cmake -S . -B build-fuzz -DSKYMENDER_FUZZ=ON (CC=clang CXX=clang++).
#include <cstdint>
#include <cstdlib>

#include "game/block_state_file.h"
#include "game/game_state.h"
#include "game/particle_system.h"
#include "tools/fuzz/block_map_play.h"
#include "tools/fuzz/game_folder.h"
#include "tools/fuzz/input_length.h"
#include "world/physics.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzfolder::InputsUpTo(BlockStateFile::kMaxFileBytes, argc, argv);
    fuzzfolder::WorkInTemporaryGameFolder();
    gPhysics.Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzfolder::WriteInput("../assets/blockstates/fuzz.pzl", data, size);
    if (gGameState.LoadBlocks("fuzz.pzl")) {
        blockfuzz::PlayWithMap();
        if (!blockfuzz::SavesAndReadsBack())
            std::abort();
    }
    gGameState.ReleaseMap();
    gParticleSystem = ParticleSystem();
    return 0;
}
