// The game's modes and its answers to the game's events: music, block maps, flags.
#include "app/log.h"
#include "app/timer.h"
#include "app/view.h"
#include "audio/sound_manager.h"
#include "game/camera.h"
#include "game/game_state.h"
#include "game/menu_link.h"
#include "platform/random.h"
#include "world/block.h"
#include "world/physics.h"
#include "world/structure.h"

namespace {

// The game music under an open menu.
constexpr float kMenuAmbientGain = 0.4f;
// The two loops of space mode cross-fade over 2 s.
constexpr float kSpaceFadeRate = 0.5f;
// Game over and victory take the game music out in 0.2 s.
constexpr float kEndFadeRate = -5.0f;

}  // namespace

bool GameState::ReloadBlocks(const char* name)
{
    gPhysics.Clear();
    if (LoadBlocks(name))
        return true;
    ReleaseMap();
    return false;
}

void GameState::StartGame()
{
    stepElapsed = 0.0f;
    cutSceneStep = 0;
    cutSceneRunning = true;
    introDone = false;
    if (sandbox) {
        gCamera.SetMode(Camera::kFollow);
        editorMode = false;
        sandbox = false;
        ReloadBlocks(kLevelFile);
        victory = false;
        StartLevel();
        gPhysics.ResetHero();
    }
    gSoundManager.Restart(ambientLoop, true);
    gSoundManager.SetGain(ambientLoop, 1.0f);
    tutorialIndex = 0;
    levelTime = 0.0f;
}

void GameState::StartSandbox()
{
    gView.CentreCamera();
    OnViewMoved();
    if (!sandbox) {
        editorMode = false;
        gCamera.SetMode(Camera::kFreeScroll);
        gameOver = false;
        sandbox = true;
        tutorialIndex = -1;
        if (!ReloadBlocks(kSandboxFile))
            gLog.Print(Log::kFile, "Error reading Sandbox.pzl, starting with empty map");
        victory = false;
        StartLevel();
        gPhysics.ResetHero();
    }
    gMenuLink->ShowMessage();
    gSoundManager.Restart(sandboxLoop, true);
}

void GameState::StartLevel()
{
    gMenuLink->TutorialWindows().clear();
    gCamera.Home();
    if (!sandbox) {
        PlayGameMusic();
        gSoundManager.SetGain(gameOverSound, 0.0f);
        gSoundManager.Restart(ambientLoop, true);
        cutSceneRunning = true;
        cutSceneStep = 0;
        tutorialIndex = 0;
        levelTime = 0.0f;
        introDone = false;
    } else {
        cutSceneRunning = false;
        PlaySandboxMusic();
    }
    if (spaceMode)
        ToggleSpaceMode();
}

void GameState::GameOver()
{
    // The sandbox has no game over; the physics step still puts the hero back.
    if (sandbox)
        return;
    gameOver = true;
    gameOverTimer = 0.0f;
    if (!victory) {
        gSoundManager.SetFade(ambientLoop, 0.0f, kEndFadeRate);
        gSoundManager.Restart(gameOverSound, true);
        gSoundManager.SetGain(gameOverSound, 1.0f);
    }
    gCamera.Reset();
}

void GameState::Victory()
{
    victoryTime = Timer::Now();
    gSoundManager.SetFade(ambientLoop, 0.0f, kEndFadeRate);
    gSoundManager.Restart(victorySound, true);
    victory = true;
    cutSceneRunning = false;
}

void GameState::SettleVictory()
{
    victory = false;
    // A map being edited or played with in the sandbox is the player's, unsaved.
    if (sandbox || editorMode)
        return;
    ReloadBlocks(kLevelFile);
    gSoundManager.Restart(ambientLoop, true);
    StartLevel();
    gPhysics.ResetHero();
}

void GameState::OnMenuOpen()
{
    // The drag ends before any reload, so nothing is left holding the old map.
    if (dragState == kDragging) {
        EndDrag(false);
        gPhysics.RefilterHero();
    }
    if (victory)
        SettleVictory();
    if (!gameOver && !sandbox && !spaceMode) {
        gSoundManager.SetGain(ambientLoop, kMenuAmbientGain);
        gSoundManager.SetGain(sandboxLoop, 0.0f);
    }
    // Also a cut-scene just started by the reload: it ends once the menu has closed.
    cutSceneRunning = false;
}

void GameState::OnMenuClose()
{
    if (!gameOver && !sandbox && !spaceMode)
        PlayGameMusic();
    if (sandbox)
        PlaySandboxMusic();
}

void GameState::PlayGameMusic()
{
    gSoundManager.SetGain(ambientLoop, 1.0f);
    gSoundManager.SetGain(sandboxLoop, 0.0f);
}

void GameState::PlaySandboxMusic()
{
    gSoundManager.SetGain(gameOverSound, 0.0f);
    gSoundManager.SetGain(ambientLoop, 0.0f);
    gSoundManager.SetGain(sandboxLoop, 1.0f);
}

void GameState::ToggleSpaceMode()
{
    spaceMode = !spaceMode;
    if (spaceMode) {
        gPhysics.SetGravityUp();
        gSoundManager.SetFade(ambientLoop, 0.0f, -kSpaceFadeRate);
        gSoundManager.Restart(toyLoop, true);
        gSoundManager.SetGain(toyLoop, 0.0f);
        gSoundManager.SetFade(toyLoop, 1.0f, kSpaceFadeRate);
        return;
    }
    gPhysics.SetGravityDown();
    gSoundManager.SetFade(toyLoop, 0.0f, -kSpaceFadeRate);
    // The sandbox music plays on under space mode; the game music stays out there.
    if (!sandbox) {
        gSoundManager.Restart(ambientLoop, true);
        gSoundManager.SetGain(ambientLoop, 0.0f);
        gSoundManager.SetFade(ambientLoop, 1.0f, kSpaceFadeRate);
    }
}

void GameState::PlayAttachSound()
{
    gSoundManager.Restart(attachSounds[Rand() % 3], true);
}

void GameState::PlayDetachSound()
{
    gSoundManager.Restart(detachSounds[Rand() % 3], true);
}
