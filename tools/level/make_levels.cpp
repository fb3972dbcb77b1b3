// Writes the shipped block maps, the level "GameState.pzl" and the sandbox "Sandbox.pzl",
// into the folder given: each is built with the game's block maker and written by the
// game's own block-map writer, so the files are exactly what the game writes.
#include "game/game_state.h"
#include "tools/level/level_map.h"
#include "tools/shipped/shipped_folder.h"
#include "world/physics.h"

namespace {

bool Write(void (*build)(), const char* name, const ShippedFolder& folder)
{
    gGameState.ReleaseMap();
    build();
    return gGameState.SaveBlocks(name) && folder.CopyOut(name);
}

}  // namespace

int main(int argc, char** argv)
{
    return WriteShippedFiles(argc, argv, "make_levels", "<folder for GameState.pzl and Sandbox.pzl>",
                             [](const ShippedFolder& folder) {
                                 gPhysics.Init();
                                 return Write(BuildLevel, "GameState.pzl", folder) &&
                                        Write(BuildSandbox, "Sandbox.pzl", folder);
                             });
}
