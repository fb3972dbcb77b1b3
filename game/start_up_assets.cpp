// The game's one-time start: its sounds, its scene layers and its resting state.
#include "app/log.h"
#include "audio/sound_manager.h"
#include "game/game_state.h"

namespace {

// The level's resting background, the scene the intro also ends on.
constexpr const char* kLevelScene = "SceneState11.pzl";

}  // namespace

void GameState::Init()
{
    // Opened in this order, which fixes the source ids; each failure is logged with its
    // own line (the names are the game's own).
    const struct {
        int* id;
        bool loop;
        const char* path;
        const char* failure;
    } sounds[] = {
        {&gameOverSound, false, "..\\assets\\sounds\\PSM_Game_Over.ogg", "PSM_Game_Over.ogg"},
        {&ambientLoop, true, "..\\assets\\sounds\\PSM_Ambient_v1.ogg", "PSM_Ambient_v1.ogg"},
        {&toyLoop, true, "..\\assets\\sounds\\PSM_Toy_v1.ogg", "PSM_Ambient_Toy_v1.ogg"},
        {&sandboxLoop, true, "..\\assets\\sounds\\PSM_Sandbox.ogg", "PSM_Sandbox.ogg"},
        {&attachSounds[0], false, "..\\assets\\sounds\\attach1.ogg", "attach1"},
        {&attachSounds[1], false, "..\\assets\\sounds\\attach2.ogg", "attach2"},
        {&attachSounds[2], false, "..\\assets\\sounds\\attach3.ogg", "attach3"},
        {&detachSounds[0], false, "..\\assets\\sounds\\detach1.ogg", "detach1"},
        {&detachSounds[1], false, "..\\assets\\sounds\\detach2.ogg", "detach2"},
        {&detachSounds[2], false, "..\\assets\\sounds\\detach3.ogg", "detach3"},
        {&victorySound, false, "..\\assets\\sounds\\PSM_Victory.ogg", "Victory"},
    };
    for (const auto& sound : sounds) {
        *sound.id = sound.loop ? gSoundManager.OpenLoop(sound.path) : gSoundManager.OpenEffect(sound.path);
        if (*sound.id == -1)
            gLog.Print(Log::kFile, "Failed to add sound loop %s", sound.failure);
    }

    layerRoots = EmptySceneLayers();
    // The editor's new picture waits in layer 0; it is written out with the layers only
    // when the scene below is missing.
    auto node = std::make_unique<Node>();
    newNode = node.get();
    layerRoots[0]->AddChild(node, 0, true);
    newNode->selected = false;
    newNode->dragged = false;
    LoadScene(kLevelScene, 0.0f, false);

    // Nothing plays behind the main menu, and the blocks stay put until the player lets
    // them go.
    introDone = true;
    anchorAll = true;
}
