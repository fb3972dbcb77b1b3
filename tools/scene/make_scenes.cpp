// Writes the shipped scene files into the folder given: the intro's "SceneState5.pzl",
// "SceneState8.pzl" and "SceneState12.pzl" and the level's "SceneState11.pzl", each built
// with the game's scene nodes and written by the game's own scene writer.
#include "game/game_state.h"
#include "tools/scene/scene_layout.h"
#include "tools/shipped/shipped_folder.h"

namespace {

bool Write(SceneLayers (*build)(), const char* name, const ShippedFolder& folder)
{
    gGameState.layerRoots = build();
    gGameState.SaveScene(name);
    return folder.CopyOut(name);
}

}  // namespace

int main(int argc, char** argv)
{
    return WriteShippedFiles(argc, argv, "make_scenes", "<folder for the SceneState files>",
                             [](const ShippedFolder& folder) {
                                 return Write(BuildIntroArrival, "SceneState5.pzl", folder) &&
                                        Write(BuildIntroIsland, "SceneState8.pzl", folder) &&
                                        Write(BuildIntroRainbow, "SceneState12.pzl", folder) &&
                                        Write(BuildRestingScene, "SceneState11.pzl", folder);
                             });
}
