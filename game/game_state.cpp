#include "game/game_state.h"

// Fields not named here stay zero: the object lives in zero-filled static storage.
GameState::GameState()
    : victory(false),
      gameOver(false),
      sandbox(false),
      checkpointIndex(0),
      tutorialIndex(-1),
      editorMode(false),
      cutSceneRunning(false),
      dragState(0),
      hovered(nullptr)
{
}
