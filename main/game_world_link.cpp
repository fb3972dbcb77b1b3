/*
 * Answers the world's WorldLink calls by forwarding each one to a game global: structures, modes
 * and checkpoints come from gGameState, the physics pause from gMenu, camera targets go to gCamera
 * and sparks to gParticleSystem. The class keeps no state of its own, so every answer reflects the
 * globals at the moment of the call.
 */
#include "main/game_world_link.h"

#include "game/camera.h"
#include "game/game_state.h"
#include "game/hero.h"
#include "game/particle_system.h"
#include "menu/menu.h"

// Returns the game state's own list by reference, so a caller sees later additions and removals
// rather than a copy.
const std::list<Structure*>& GameWorldLink::Structures() const { return gGameState.structures; }
void GameWorldLink::AddStructure(Structure* structure, float angle) { gGameState.AddStructure(structure, angle); }
bool GameWorldLink::RemoveStructure(Structure* structure) { return gGameState.RemoveStructure(structure); }

bool GameWorldLink::IsAnchorAll() const { return gGameState.IsAnchorAll(); }
bool GameWorldLink::IsSpaceMode() const { return gGameState.IsSpaceMode(); }
bool GameWorldLink::IsEditorMode() const { return gGameState.editorMode; }
bool GameWorldLink::IsSandbox() const { return gGameState.sandbox; }
bool GameWorldLink::IsGameOver() const { return gGameState.gameOver; }
bool GameWorldLink::IsHovered(const Block* block) const { return gGameState.IsHovered(block); }
bool GameWorldLink::IsGrabbed(const Structure* structure) const { return gGameState.IsGrabbed(structure); }
bool GameWorldLink::IsPhysicsPaused() const { return gMenu.pausePhysics; }
float GameWorldLink::CheckpointX() const { return gGameState.CheckpointX(); }
float GameWorldLink::CheckpointY() const { return gGameState.CheckpointY(); }

// A Hero from NewHero is made with plain new, so it must be freed through DeleteHero, which uses
// the matching delete.
Hero* GameWorldLink::NewHero() { return new Hero; }
void GameWorldLink::DeleteHero(Hero* hero) { delete hero; }
void GameWorldLink::UpdateHero(Hero* hero, const float* x, const float* y, float* vx, float* vy)
{
    hero->Update(x, y, vx, vy);
}
void GameWorldLink::SetHeroSurface(Hero* hero, int surface) { hero->SetSurface(surface); }

void GameWorldLink::LostHero() { gGameState.GameOver(); }
void GameWorldLink::ReachedGoal()
{
    // Only the first goal contact triggers Victory; later calls while the victory flag is set do
    // nothing.
    if (!gGameState.victory)
        gGameState.Victory();
}
void GameWorldLink::SetCameraTarget(float x, float y) { gCamera.SetTarget(x, y); }
void GameWorldLink::AddSparks(float x, float y, float angle) { gParticleSystem.AddSparks(x, y, angle); }
void GameWorldLink::AddConvergingSparks(float x, float y, float angle)
{
    gParticleSystem.AddConvergingSparks(x, y, angle);
}
