// The per-frame level logic: clock, intro cut-scene, game-over pause, tutorial windows,
// victory fade, checkpoints and edge scrolling.
#include <algorithm>
#include <cmath>

#include "app/key_table.h"
#include "app/timer.h"
#include "app/view.h"
#include "audio/sound_manager.h"
#include "game/camera.h"
#include "game/checkpoints.h"
#include "game/comet.h"
#include "game/edge_input.h"
#include "game/game_state.h"
#include "game/level_tables.h"
#include "game/menu_link.h"
#include "platform/win32.h"
#include "world/physics.h"

namespace {

constexpr float kGameOverPauseSeconds = 2.0f;
// The cut-scene drives its animation time itself; the speed is only stored.
constexpr float kCutSceneSpeed = 0.0f;
// The victory picture is opaque 5 s after the win.
constexpr float kVictoryFadePerSecond = 0.2f;

// Edge scrolling in the sandbox and the editor: 50 screen units from each edge.
constexpr int kScrollMargin = 50;
constexpr float kScrollPerUnit = 0.02f;

}  // namespace

void GameState::Update()
{
    const float dt = gTimer.GetDelta();

    // The level clock stands while a menu is open or the cut-scene plays.
    if (!gMenuLink->IsVisible() && !cutSceneRunning)
        levelTime += dt;

    stepElapsed = static_cast<float>(gTimer.ElapsedSince(stepStart));
    EaseCutScene();
    AdvanceCutScene();

    if (gameOver)
        AdvanceGameOverPause(dt);

    const float heroX = gPhysics.HeroPosition().x;
    OpenTutorialWindows(heroX);

    gView.backgroundAlpha =
        victory ? std::min(1.0f, kVictoryFadePerSecond * static_cast<float>(gTimer.ElapsedSince(victoryTime)))
                : 0.0f;

    AdvanceCheckpoint(heroX);

    if (comet)
        comet->Update();

    if (sandbox || editorMode)
        SetEdgeScroll();
}

void GameState::EaseCutScene()
{
    // The held steps (1 s) stand still; the longer ones ease layer 0 in and out.
    if (!cutSceneRunning || !(stepDuration > 1.0f))
        return;
    const float r = stepElapsed / stepDuration;
    const float t = static_cast<float>((std::sin(r * 3.14159 - 1.570795) + 1.0) * 0.5);
    layerRoots[0]->SetAnimationTime(t);
}

void GameState::AdvanceCutScene()
{
    if (cutSceneStep == 0 && cutSceneRunning) {
        gView.lightingOn = false;
        BeginCutSceneStep(1);
    } else if (cutSceneStep >= 1 && cutSceneStep < kCutSceneLastStep && cutSceneRunning &&
               stepElapsed > stepDuration) {
        BeginCutSceneStep(cutSceneStep + 1);
    } else if (cutSceneStep == kCutSceneLastStep && stepElapsed > stepDuration) {
        // The last step runs out on its own time, stopped or not.
        EndCutScene();
    } else if (!introDone && !cutSceneRunning && levelTime > 0.0f) {
        // Stopped early by a click, a menu or a win: it ends once the clock runs again.
        EndCutScene();
    }
}

void GameState::BeginCutSceneStep(int step)
{
    // Its pictures stand at their home pose until the step eases them. The step's time
    // starts once they are in, however long the file took.
    LoadScene(kCutSceneStepScenes[step], kCutSceneSpeed, true);
    cutSceneStep = step;
    stepStart = Timer::Now();
    stepElapsed = 0.0f;
    stepDuration = kCutSceneStepSeconds[step];
}

void GameState::EndCutScene()
{
    LoadScene(kRestingScene, kCutSceneSpeed, false);
    cutSceneStep = -1;
    stepElapsed = 0.0f;
    cutSceneRunning = false;
    introDone = true;
    gView.lightingOn = true;
    stepDuration = 0.0f;
}

void GameState::AdvanceGameOverPause(float dt)
{
    gameOverTimer += dt;
    if (gameOverTimer <= kGameOverPauseSeconds)
        return;
    gameOver = false;
    // Space mode keeps its own music.
    if (!spaceMode) {
        gSoundManager.Restart(ambientLoop, true);
        gSoundManager.SetGain(ambientLoop, 1.0f);
    }
}

void GameState::OpenTutorialWindows(float heroX)
{
    // One frame can open several windows in a row.
    for (int k = 0; k < kTutorialStepCount; ++k) {
        const TutorialStep& step = kTutorialSteps[k];
        const float reached = step.trigger == TutorialStep::kLevelTime ? levelTime : heroX;
        if (tutorialIndex != k || !(reached > step.threshold))
            continue;
        gMenuLink->TutorialWindows().push_back(
            TutorialWindow{step.x, step.y, kTutorialWindowSize, kTutorialWindowSize, tutorialIndex, 0.0f, 1.0f, step.text});
        ++tutorialIndex;
    }
}

void GameState::AdvanceCheckpoint(float heroX)
{
    while (checkpointIndex + 1 < kCheckpointCount && heroX > kCheckpoints[checkpointIndex + 1].x)
        ++checkpointIndex;
}

void GameState::SetEdgeScroll() const
{
    const int viewWidth = gView.ViewWidth();
    gCamera.SetScrollX(EdgeInput(gKeyTable.IsDown(VK_LEFT), gKeyTable.IsDown(VK_RIGHT), gView.mouseX,
                                 kScrollMargin, viewWidth - kScrollMargin, kScrollPerUnit));
    gCamera.SetScrollY(EdgeInput(gKeyTable.IsDown(VK_UP), gKeyTable.IsDown(VK_DOWN), gView.mouseY,
                                 kScrollMargin, static_cast<int>(View::kHeight) - kScrollMargin, kScrollPerUnit));
}
