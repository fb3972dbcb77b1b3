#pragma once
#include <list>

class Block;
class Hero;
class Structure;

// What the world asks of the game above it: the map it edits, the modes its rules
// read, the hero it carries and the events it reports. main points gWorldLink at the
// game's answer.
class WorldLink {
public:
    // The map: every structure in play. A structure joins it with its body made at the
    // angle, and leaves it with its body gone; false when it was not in the map.
    virtual const std::list<Structure*>& Structures() const = 0;
    virtual void AddStructure(Structure* structure, float angle) = 0;
    virtual bool RemoveStructure(Structure* structure) = 0;

    // The modes and the drag, read by the contact rules and the step.
    virtual bool IsAnchorAll() const = 0;
    virtual bool IsSpaceMode() const = 0;
    virtual bool IsEditorMode() const = 0;
    virtual bool IsSandbox() const = 0;
    virtual bool IsGameOver() const = 0;
    virtual bool IsHovered(const Block* block) const = 0;
    // Whether the structure is the one being dragged.
    virtual bool IsGrabbed(const Structure* structure) const = 0;
    // The menu's message box holds the world still.
    virtual bool IsPhysicsPaused() const = 0;
    // Where the hero starts over (px).
    virtual float CheckpointX() const = 0;
    virtual float CheckpointY() const = 0;

    // The hero on the world's circle: made, replaced, stepped with his body's position
    // and velocity (px, px/s; the velocity comes back as wanted), and told his surface.
    virtual Hero* NewHero() = 0;
    virtual void DeleteHero(Hero* hero) = 0;
    virtual void UpdateHero(Hero* hero, const float* x, const float* y, float* vx, float* vy) = 0;
    virtual void SetHeroSurface(Hero* hero, int surface) = 0;

    // Events: the hero left the level, the hero arrives at the goal, the hero's position
    // for the camera to follow, and the sparks of a weld or a split (px, radians).
    virtual void LostHero() = 0;
    virtual void ReachedGoal() = 0;
    virtual void SetCameraTarget(float x, float y) = 0;
    virtual void AddSparks(float x, float y, float angle) = 0;
    virtual void AddConvergingSparks(float x, float y, float angle) = 0;

protected:
    ~WorldLink() = default;
};

extern WorldLink* gWorldLink;
