// Writes the shipped block maps, the level "GameState.pzl" and the sandbox "Sandbox.pzl",
// into the folder given: each is built with the game's block maker and written by the
// game's own block-map writer, so the files are exactly what the game writes.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "game/game_state.h"
#include "tools/level/level_map.h"
#include "world/physics.h"

namespace fs = std::filesystem;

namespace {

// The game writes "../assets/blockstates/<name>" from its working folder.
bool Write(void (*build)(), const char* name, const fs::path& folder)
{
    gGameState.ReleaseMap();
    build();
    if (!gGameState.SaveBlocks(name))
        return false;
    std::error_code error;
    fs::copy_file(fs::path("../assets/blockstates") / name, folder / name, fs::copy_options::overwrite_existing,
                  error);
    if (error) {
        std::fprintf(stderr, "make_levels: cannot write %s: %s\n", (folder / name).c_str(), error.message().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_levels <folder for GameState.pzl and Sandbox.pzl>\n");
        return 2;
    }
    const fs::path folder = fs::absolute(argv[1]);
    // A game folder of its own to write from: bin/ beside assets/blockstates/.
    char pattern[] = "/tmp/make_levels_XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("make_levels");
        return 1;
    }
    const fs::path scratch = pattern;
    fs::create_directories(scratch / "bin");
    fs::create_directories(scratch / "assets" / "blockstates");
    fs::current_path(scratch / "bin");

    gPhysics.Init();
    const bool written = Write(BuildLevel, "GameState.pzl", folder) && Write(BuildSandbox, "Sandbox.pzl", folder);
    fs::current_path(folder);
    fs::remove_all(scratch);
    return written ? 0 : 1;
}
