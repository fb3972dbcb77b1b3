// Saving the five scene layers to a scene file and loading them back.
#include "app/log.h"
#include "game/blockstates_folder.h"
#include "game/game_state.h"
#include "scene/scene_file.h"

void GameState::SaveScene(const char* name)
{
    const auto readBack = [](std::string_view text, std::string& error) {
        SceneLayers layers;
        return ReadSceneLayers(text, layers, error);
    };
    SaveBlockStateText(BlockStatePath(name), WriteSceneLayers(layerRoots), readBack, Log::kFile);
}

bool GameState::LoadScene(const char* name, float speed, bool animate)
{
    const std::string path = BlockStatePath(name);
    std::string text;
    switch (ReadBlockStateText(path, SceneFileReader::kMaxFileBytes, text)) {
    case FileStatus::kOpened:
        break;
    case FileStatus::kMissing:
        // Loading a scene that is not there yet is how the editor saves one.
        SaveScene(name);
        return false;
    case FileStatus::kRefused:
        // What is there stays: it may be someone's work, or not a file at all.
        return false;
    }
    // Read whole into new trees first: a bad file leaves the current layers as they are.
    SceneLayers loaded;
    std::string error;
    if (!ReadSceneLayers(text, loaded, error)) {
        gLog.Print(Log::kFile, "Could not load gamestate file: %s: %s", path.c_str(), error.c_str());
        return false;
    }
    layerRoots = std::move(loaded);
    newNode = nullptr;  // it went with the old layers
    if (animate)
        layerRoots[0]->StartAnimation(speed);
    return true;
}
