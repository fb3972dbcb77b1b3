/*
 * Reads the current checkpoint, resetting the index to 0 first in the sandbox, and switches editor
 * mode together with the camera's scroll mode.
 */
#include "game/game_state.h"

#include "game/camera.h"
#include "game/checkpoints.h"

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
