// Writes the shipped scene files into the folder given: the intro's "SceneState5.pzl",
// "SceneState8.pzl" and "SceneState12.pzl" and the level's "SceneState11.pzl", each built
// with the game's scene nodes and written by the game's own scene writer.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "game/game_state.h"
#include "tools/scene/scene_layout.h"

namespace fs = std::filesystem;

namespace {

// The game writes "../assets/blockstates/<name>" from its working folder.
bool Write(SceneLayers (*build)(), const char* name, const fs::path& folder)
{
    gGameState.layerRoots = build();
    gGameState.SaveScene(name);
    std::error_code error;
    fs::copy_file(fs::path("../assets/blockstates") / name, folder / name, fs::copy_options::overwrite_existing,
                  error);
    if (error) {
        std::fprintf(stderr, "make_scenes: cannot write %s: %s\n", (folder / name).c_str(), error.message().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_scenes <folder for the SceneState files>\n");
        return 2;
    }
    const fs::path folder = fs::absolute(argv[1]);
    // A game folder of its own to write from: bin/ beside assets/blockstates/.
    char pattern[] = "/tmp/make_scenes_XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        std::perror("make_scenes");
        return 1;
    }
    const fs::path scratch = pattern;
    fs::create_directories(scratch / "bin");
    fs::create_directories(scratch / "assets" / "blockstates");
    fs::current_path(scratch / "bin");

    const bool written = Write(BuildIntroArrival, "SceneState5.pzl", folder) &&
                         Write(BuildIntroIsland, "SceneState8.pzl", folder) &&
                         Write(BuildIntroRainbow, "SceneState12.pzl", folder) &&
                         Write(BuildRestingScene, "SceneState11.pzl", folder);
    fs::current_path(folder);
    fs::remove_all(scratch);
    return written ? 0 : 1;
}
