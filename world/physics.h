#pragma once
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_mouse_joint.h>

#include <cstdint>
#include <list>

class Block;
class DebugPhysicsRenderer;
class Hero;
class Structure;
class b2World;

// Owns the Box2D world: the hero's body, one body per structure and one polygon per
// block, the drag joint, and the callbacks that carry the game's contact rules.
// Positions are world pixels outside, metres (x 0.01) inside the world.
class Physics {
public:
    // User data of every fixture in the world.
    struct ShapeData {
        Hero* hero;      // on the hero's circle only
        Block* block;    // on a block's polygon only
        int touchCount;  // contacts begun minus contacts ended
    };

    // The game's data on a fixture, and the structure of a structure body.
    static ShapeData* DataOf(b2Fixture* fixture)
    {
        return reinterpret_cast<ShapeData*>(fixture->GetUserData().pointer);
    }
    static Structure* StructureOf(b2Body* body)
    {
        return reinterpret_cast<Structure*>(body->GetUserData().pointer);
    }

    Physics();
    ~Physics() { Release(); }

    // Frees the world with every body, shape and joint on it, the shapes' data with the
    // heroes, and the contact callbacks; the block map's structures and blocks stay and
    // must not be used with the physics again. At exit, or before a fresh world is made.
    void Release();

    // Creates the world, the callbacks and the hero at the current checkpoint. Once,
    // at start-up, before any block map is loaded. Always true.
    bool Init();
    // The per-frame step: hero, anchoring, drag, world step, origins, camera target.
    void Step();
    // Destroys every block shape and structure body; before a block map is reloaded.
    void Clear();
    // A fresh Hero at the current checkpoint, at rest.
    void ResetHero();
    // Asks Box2D to filter the hero's contacts again; after every registration change
    // and when a drag ends.
    void RefilterHero();
    // The hero's position (px): the last hero body's.
    b2Vec2 HeroPosition() const;
    // The block under the point, else the nearest one within the square of the given
    // half-width (px); null when none.
    Block* FindBlockAt(float radius, int x, int y) const;
    // How many blocks' boxes overlap the box (px) by more than the margin on both axes.
    int CountBlocksOverlapping(float left, float top, float right, float bottom, float margin) const;

    // A body for the structure at its origin with this angle.
    void RegisterStructure(Structure* structure, float angle);
    // Destroys the structure's body (and any shape left on it).
    void DeregisterStructure(Structure* structure);
    // A polygon on the block's structure body.
    void RegisterBlock(Block* block);
    // Destroys the block's polygon.
    void DeregisterBlock(Block* block);

    // The two gravities of the space-mode toggle.
    void SetGravityDown();
    void SetGravityUp();

    b2BodyDef heroBodyDef;
    b2Body* heroBody;
    std::list<b2Body*> heroBodies;
    std::list<ShapeData*> shapeData;
    int64_t initCounter;
    std::list<b2Body*> structureBodies;
    std::list<b2Fixture*> blockShapes;
    DebugPhysicsRenderer* debugRenderer;
    b2World* world;
    // Its bodyB names the body the drag joint was last made for. Destroying that body
    // or one of its shapes clears it with the joint, so the next step makes a fresh
    // joint, even for a new body at the old address.
    b2MouseJointDef dragJointDef;
    b2MouseJoint* dragJoint;
    // The drag joint's fixed end: a static body without fixtures.
    b2Body* groundBody;
    // The hero has touched a goal block and not yet stood on any other block since: the
    // goal is reported once per arrival, not again to a hero still hopping on it.
    bool heroAtGoal;

private:
    // Clears the fixture's data, destroys it and forgets it on its block.
    void DestroyBlockShape(b2Fixture* fixture);
    // Destroys the drag joint if it was made for this body, and forgets the body.
    void ReleaseDragJointOn(const b2Body* body);
    void DestroyDragJoint();
    // Asks Box2D to filter the body's contacts again. Box2D 2.0 did so whenever a joint
    // was made or destroyed on it; 2.4 does not.
    static void RefilterBody(b2Body* body);

    // Step phases.
    void StepHeroes();
    // The modes that decide how a structure is driven; nothing in the pass over the
    // structures changes them.
    struct DriveModes {
        bool spaceMode;
        bool anchorAll;
    };
    void DriveStructure(b2Body* body, const DriveModes& modes);
    void DragGrabbed(b2Body* body);
    // After the world step: lost bodies off, origins from the bodies, the grabbed one
    // turned upright.
    void FollowBodies(float dt);
    // After the world step: a hero who touches blocks, none of them a goal, has left it.
    void NoteHeroLeavingGoal();
};

extern Physics gPhysics;
