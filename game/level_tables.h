#pragma once

// The tutorial windows of the level, opened one after the other as Pip gets on.
struct TutorialStep {
    enum Trigger { kLevelTime, kHeroX };
    Trigger trigger;
    float threshold;  // seconds of level time, or the hero's x in world px; strictly passed
    unsigned x, y;    // the window's top-left corner, world px
    const char* text;
};

constexpr int kTutorialStepCount = 9;
extern const TutorialStep kTutorialSteps[kTutorialStepCount];

// Tutorial windows are square.
constexpr unsigned kTutorialWindowSize = 256;

// Length in seconds of each step of the intro cut-scene, by step. Step 0 is left at once.
constexpr int kCutSceneLastStep = 5;
extern const float kCutSceneStepSeconds[kCutSceneLastStep + 1];
// The scene each step of the intro cut-scene loads, animated, as it begins (none for
// step 0), and the level's resting scene that its end loads.
extern const char* const kCutSceneStepScenes[kCutSceneLastStep + 1];
constexpr const char* kRestingScene = "SceneState11.pzl";
