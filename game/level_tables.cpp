#include "game/level_tables.h"

// Scene 5 held, then eased; scene 8 held, then eased; scene 12 eased.
const float kCutSceneStepSeconds[kCutSceneLastStep + 1] = {0.0f, 1.0f, 3.0f, 1.0f, 3.0f, 4.0f};

const char* const kCutSceneStepScenes[kCutSceneLastStep + 1] = {
    nullptr, "SceneState5.pzl", "SceneState5.pzl", "SceneState8.pzl", "SceneState8.pzl", "SceneState12.pzl",
};
