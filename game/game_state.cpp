#include "game/game_state.h"

#include "game/camera.h"
#include "game/checkpoints.h"

// Fields not named here stay zero: the object lives in zero-filled static storage.
GameState::GameState()
    : victory(false),
      gameOver(false),
      sandbox(false),
      checkpointIndex(0),
      tutorialIndex(-1),
      editorMode(false),
      cutSceneRunning(false),
      dragState(kNotDragging),
      hovered(nullptr)
{
}

float GameState::CheckpointX()
{
    if (sandbox)
        checkpointIndex = 0;
    return kCheckpoints[checkpointIndex].x;
}

float GameState::CheckpointY()
{
    if (sandbox)
        checkpointIndex = 0;
    return kCheckpoints[checkpointIndex].y;
}

void GameState::SetEditorMode(bool on)
{
    gCamera.SetMode(on ? Camera::kFreeScroll : Camera::kFollow);
    editorMode = on;
}
