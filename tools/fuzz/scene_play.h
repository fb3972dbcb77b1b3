#pragma once
// What the scene fuzzer does with a scene that loaded, shared with the test that
// replays its corpus.
#include <cstdio>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "platform/text_file.h"
#include "scene/scene_file.h"

namespace scenefuzz {

// The editor's and the intro's walks over every layer: pick near the first picture,
// move, resize, turn, animate and delete what is selected.
inline void PlayWithScene()
{
    for (const std::unique_ptr<Node>& root : gGameState.layerRoots) {
        root->PropagateTransform();
        std::vector<Node*> picked;
        root->PickNear(0, 0, picked);
        root->MoveSelected(10, -10);
        root->ShrinkSelected(false);
        root->RotateSelected(0.1f, false);
        root->StoreHome();
        root->StartAnimation(0.01f);
        root->SetAnimationTime(0.5f);
        root->DeleteSelected();
        root->PropagateTransform();
    }
}

// Whatever the game saves it must read back, and write again the same; a save it
// refuses leaves no file behind to read.
inline bool SavesAndReadsBack()
{
    const auto read = [](std::string& text) {
        std::string error;
        return ReadTextFile("../assets/blockstates/fuzz.db", SceneFileReader::kMaxFileBytes, text, error) ==
               FileStatus::kOpened;
    };
    std::string first, second;
    std::remove("../assets/blockstates/fuzz.db");
    gGameState.SaveScene("fuzz.db");
    if (!read(first) || !gGameState.LoadScene("fuzz.db", 0.0f, false))
        return false;
    gGameState.SaveScene("fuzz.db");
    return read(second) && first == second;
}

}  // namespace scenefuzz
