// The game's one-time start: its sounds, its scene layers and its resting state.
#include <string>

#include "app/log.h"
#include "audio/sound_manager.h"
#include "game/game_state.h"
#include "game/sound_files.h"

namespace {

// The level's resting background, the scene the intro also ends on.
constexpr const char* kLevelScene = "SceneState11.pzl";
// Where the sound files lie, as the game names the folder (the platform maps the path).
constexpr const char* kSoundFolder = "..\\assets\\sounds\\";

}  // namespace

void GameState::Init()
{
    // Opened in the table's order, which fixes the source ids; each failure is logged
    // with its own line.
    for (const SoundFile& sound : kSoundFiles) {
        const std::string path = std::string(kSoundFolder) + sound.name;
        int& id = sound.id(*this);
        id = sound.loop ? gSoundManager.OpenLoop(path.c_str()) : gSoundManager.OpenEffect(path.c_str());
        if (id == -1)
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
