// libFuzzer target: any bytes as a scene file, through the game's own scene loader, then
// the editor's walks over what loaded, a save and a reload.
// Build with clang: cmake -S . -B build-fuzz -DSKYMENDER_FUZZ=ON (CC=clang CXX=clang++).
#include <cstdint>
#include <cstdlib>

#include "scene/scene_file.h"
#include "tools/fuzz/game_folder.h"
#include "tools/fuzz/input_length.h"
#include "tools/fuzz/scene_play.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzfolder::InputsUpTo(SceneFileReader::kMaxFileBytes, argc, argv);
    fuzzfolder::WorkInTemporaryGameFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzfolder::WriteInput("../assets/blockstates/fuzz.pzl", data, size);
    gGameState.layerRoots = EmptySceneLayers();
    if (gGameState.LoadScene("fuzz.pzl", 0.0f, true)) {
        scenefuzz::PlayWithScene();
        if (!scenefuzz::SavesAndReadsBack())
            std::abort();
    } else {
        // Refused whole: the layers are the empty ones still.
        if (WriteSceneLayers(gGameState.layerRoots) != WriteSceneLayers(EmptySceneLayers()))
            std::abort();
    }
    return 0;
}
