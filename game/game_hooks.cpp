#include "app/timer.h"
#include "audio/sound_manager.h"
#include "game/camera.h"
#include "game/game_state.h"

void GameState::GameOver()
{
    // The sandbox has no game over; the physics step still puts the hero back.
    if (sandbox)
        return;
    gameOver = true;
    gameOverTimer = 0.0f;
    if (!victory) {
        gSoundManager.SetFade(ambientLoop, 0.0f, -5.0f);
        gSoundManager.Restart(gameOverSound, true);
        gSoundManager.SetGain(gameOverSound, 1.0f);
    }
    gCamera.Reset();
}

void GameState::Victory()
{
    victoryTime = Timer::Now();
    gSoundManager.SetFade(ambientLoop, 0.0f, -5.0f);
    gSoundManager.Restart(victorySound, true);
    victory = true;
    cutSceneRunning = false;
}
