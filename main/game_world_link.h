/*
 * Declares the game's side of WorldLink: every method overrides the interface, and the definitions
 * pass each call to the game state, menu, camera, hero or particle globals without keeping
 * anything themselves.
 */
#pragma once
#include "world/world_link.h"

// The world's questions answered by the game, the menu and the particles.
class GameWorldLink final : public WorldLink {
public:
    const std::list<Structure*>& Structures() const override;
    void AddStructure(Structure* structure, float angle) override;
    bool RemoveStructure(Structure* structure) override;

    bool IsAnchorAll() const override;
    bool IsSpaceMode() const override;
    bool IsEditorMode() const override;
    bool IsSandbox() const override;
    bool IsGameOver() const override;
    bool IsHovered(const Block* block) const override;
    bool IsGrabbed(const Structure* structure) const override;
    bool IsPhysicsPaused() const override;
    float CheckpointX() const override;
    float CheckpointY() const override;

    // A hero made by NewHero must be released through DeleteHero.
    Hero* NewHero() override;
    void DeleteHero(Hero* hero) override;
    void UpdateHero(Hero* hero, const float* x, const float* y, float* vx, float* vy) override;
    void SetHeroSurface(Hero* hero, int surface) override;

    // LostHero ends the game through GameOver, while ReachedGoal triggers Victory only once.
    void LostHero() override;
    void ReachedGoal() override;
    void SetCameraTarget(float x, float y) override;
    void AddSparks(float x, float y, float angle) override;
    void AddConvergingSparks(float x, float y, float angle) override;
};
