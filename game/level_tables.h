#pragma once

// The tutorial windows of the level, opened one after the other as Pip gets on.
struct TutorialStep {
    enum Trigger { kLevelTime, kHeroX };
    Trigger trigger;
    float threshold;  // seconds of level time, or the hero's x in world px; strictly passed
    unsigned x, y;    // the window's top-left corner, world px
    const char* text;
};

// The art tool draws the windows' pictures from these texts.
constexpr int kTutorialStepCount = 9;
inline constexpr TutorialStep kTutorialSteps[kTutorialStepCount] = {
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

// Tutorial windows are square.
constexpr unsigned kTutorialWindowSize = 256;

// Length in seconds of each step of the intro cut-scene, by step. Step 0 is left at once.
constexpr int kCutSceneLastStep = 5;
extern const float kCutSceneStepSeconds[kCutSceneLastStep + 1];
// The scene each step of the intro cut-scene loads, animated, as it begins (none for
// step 0), and the level's resting scene that its end loads.
extern const char* const kCutSceneStepScenes[kCutSceneLastStep + 1];
constexpr const char* kRestingScene = "SceneState11.pzl";
