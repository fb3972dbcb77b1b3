#include "game/level_tables.h"

const TutorialStep kTutorialSteps[kTutorialStepCount] = {
    {TutorialStep::kLevelTime, 2.0f, 60, 200,
     "You can't control Pip, but you can control blocks with the mouse.\n"
     "Try dragging the yellow blocks away to let Pip out.\n\nPress esc for the menu."},
    {TutorialStep::kHeroX, 640.0f, 550, 250,
     "Nice Job! Now build a ramp over the stone tower. You can use the ghost blocks in the sky."},
    {TutorialStep::kHeroX, 1575.0f, 1492, 200, "Green blocks make Pip move fast."},
    {TutorialStep::kHeroX, 1975.0f, 1852, 200, "Red blocks make Pip move slow."},
    {TutorialStep::kHeroX, 2280.0f, 2142, 200, "Yellow and blue blocks just move."},
    {TutorialStep::kHeroX, 2626.0f, 2542, 200,
     "White blocks make Pip jump. The longer the white block the higher the jump."},
    {TutorialStep::kHeroX, 3350.0f, 3252, 200, "Good Luck and Have Fun!"},
    {TutorialStep::kHeroX, 4700.0f, 4865, 200, "Build a big ramp!"},
    {TutorialStep::kHeroX, 4700.0f, 4965, 100, "Build a big ramp!"},
};

// Scene 5 held, then eased; scene 8 held, then eased; scene 12 eased.
const float kCutSceneStepSeconds[kCutSceneLastStep + 1] = {0.0f, 1.0f, 3.0f, 1.0f, 3.0f, 4.0f};

const char* const kCutSceneStepScenes[kCutSceneLastStep + 1] = {
    nullptr, "SceneState5.pzl", "SceneState5.pzl", "SceneState8.pzl", "SceneState8.pzl", "SceneState12.pzl",
};
