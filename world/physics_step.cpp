#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <cmath>

#include "app/timer.h"
#include "app/view.h"
#include "platform/random.h"
#include "world/block.h"
#include "world/body_mass.h"
#include "world/debug_physics_renderer.h"
#include "world/physics.h"
#include "world/structure.h"
#include "world/units.h"
#include "world/world_link.h"

namespace {

// The world runs one and a half times faster than the frame clock.
constexpr float kTimeScale = 1.5f;
constexpr int kIterations = 100;

// The hero is lost outside this box (px), checked before the world step.
constexpr float kLevelLeft = 0.0f;
constexpr float kLevelRight = 9216.0f;
constexpr float kLevelTop = -1000.0f;
constexpr float kLevelBottom = 768.0f;

// Bodies whose centre leaves this box (m) are switched off, as Box2D 2.0 froze them.
constexpr float kWorldMinX = -10.24f;
constexpr float kWorldMinY = -20.48f;
constexpr float kWorldMaxX = 174.08f;
constexpr float kWorldMaxY = 10.24f;

// Space mode: bodies high up are pushed down, every body spins slowly at random.
constexpr float kSpacePushHeight = 256.0f;
constexpr float kSpacePush = 0.02f;
constexpr float kSpaceTorqueScale = 1e-5f;

// The drag joint pulls with at most 100 N at 6 Hz.
constexpr float kDragMaxForce = 100.0f;
constexpr float kDragFrequency = 6.0f;
constexpr float kDragDampingRatio = 0.7f;

// The dragged structure turns upright at 4.1 rad/s along the shorter arc.
constexpr double kFullTurn = 6.28318;
constexpr double kHalfTurn = 3.14159;
constexpr double kUprightRate = 4.1;

b2Vec2 CursorInMetres()
{
    return b2Vec2(gView.CursorWorldX() * kMetresPerPixel, gView.CursorWorldY() * kMetresPerPixel);
}

bool IsOutsideWorld(const b2Vec2& p)
{
    return p.x < kWorldMinX || p.x > kWorldMaxX || p.y < kWorldMinY || p.y > kWorldMaxY;
}

void TurnUpright(b2Body* body, float dt)
{
    body->SetAngularVelocity(0.0f);
    double a = std::fmod(static_cast<double>(body->GetAngle()), kFullTurn);
    while (a < 0.0)
        a += kFullTurn;
    if (a > kHalfTurn) {
        a += kUprightRate * dt;
        if (a > kFullTurn)
            a = 0.0;
    } else if (a > 0.0) {
        a -= kUprightRate * dt;
        if (a < 0.0)
            a = 0.0;
    }
    body->SetTransform(body->GetPosition(), static_cast<float>(a));
}

}  // namespace

void Physics::Step()
{
    // Only the message box pauses the world.
    if (gWorldLink->IsPhysicsPaused())
        return;
    const float dt = gTimer.GetDelta();

    // The hero walks, and goes back to his checkpoint once he has left the level.
    StepHeroes();
    // Each structure is held still, left free or dragged, as things stand now. Nothing
    // in the pass changes the modes, so they are read once for all bodies.
    const DriveModes modes = {gWorldLink->IsSpaceMode(), gWorldLink->IsAnchorAll()};
    for (b2Body* body : structureBodies)
        DriveStructure(body, modes);

    // Nothing is ever drawn through the debug renderer during play.
    debugRenderer->SetFlags(0);
    world->Step(dt * kTimeScale, kIterations, kIterations);

    // The structures follow their bodies; the camera follows the hero in the game mode.
    FollowBodies(dt);
    NoteHeroLeavingGoal();
    if (!gWorldLink->IsEditorMode() && !gWorldLink->IsGameOver() && !gWorldLink->IsSandbox()) {
        const b2Vec2 hero = HeroPosition();
        gWorldLink->SetCameraTarget(hero.x, hero.y);
    }
}

void Physics::StepHeroes()
{
    for (b2Body* body : heroBodies) {
        const b2Vec2 position = body->GetPosition();
        const b2Vec2 velocity = body->GetLinearVelocity();
        const float x = position.x * kPixelsPerMetre;
        const float y = position.y * kPixelsPerMetre;
        float vx = velocity.x * kPixelsPerMetre;
        float vy = velocity.y * kPixelsPerMetre;
        gWorldLink->UpdateHero(DataOf(body->GetFixtureList())->hero, &x, &y, &vx, &vy);
        if (gWorldLink->IsGameOver())
            body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        else
            body->SetLinearVelocity(b2Vec2(vx * kMetresPerPixel, vy * kMetresPerPixel));

        if (y > kLevelBottom || x > kLevelRight || x < kLevelLeft || y < kLevelTop) {
            gWorldLink->LostHero();
            ResetHero();
        }
    }
}

void Physics::DriveStructure(b2Body* body, const DriveModes& modes)
{
    const Structure* structure = StructureOf(body);
    if (modes.spaceMode) {
        if (body->GetPosition().y * kPixelsPerMetre < kSpacePushHeight)
            body->ApplyForce(b2Vec2(0.0f, kSpacePush), body->GetWorldCenter(), true);
        body->ApplyTorque((RandUnit() - 0.5f) * kSpaceTorqueScale, true);
    }
    if (gWorldLink->IsGrabbed(structure)) {
        DragGrabbed(body);
        return;
    }
    // Released on the first step after the structure stops being grabbed; its mass
    // was set by hand for the drag.
    const bool dropped = dragJointDef.bodyB == body;
    ReleaseDragJointOn(body);
    if (!modes.spaceMode && structure->IsAnchored(modes.anchorAll))
        Anchor(body);
    else if (dropped)
        SetMassFromShapes(body);
    else
        Free(body);
}

void Physics::DragGrabbed(b2Body* body)
{
    if (dragJointDef.bodyB == body) {
        if (dragJoint)
            dragJoint->SetTarget(CursorInMetres());
    } else {
        // First step of a drag: the joint starts at the body's centre, without a pull.
        // A body dropped while this one was grabbed gets its own mass back first.
        if (dragJointDef.bodyB)
            SetMassFromShapes(dragJointDef.bodyB);
        SetDragMass(body);
        DestroyDragJoint();
        dragJointDef.bodyA = groundBody;
        dragJointDef.bodyB = body;
        dragJointDef.target = body->GetWorldCenter();
        dragJointDef.maxForce = kDragMaxForce;
        b2LinearStiffness(dragJointDef.stiffness, dragJointDef.damping, kDragFrequency,
                          kDragDampingRatio, groundBody, body);
        dragJoint = static_cast<b2MouseJoint*>(world->CreateJoint(&dragJointDef));
        RefilterBody(body);
    }
    SetDragMass(body);
}

void Physics::NoteHeroLeavingGoal()
{
    bool onBlock = false, onGoal = false;
    for (b2Body* body : heroBodies) {
        for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
            b2Contact* contact = edge->contact;
            const ShapeData* a = DataOf(contact->GetFixtureA());
            const ShapeData* b = DataOf(contact->GetFixtureB());
            const Block* block = a && a->block ? a->block : b ? b->block : nullptr;
            if (!contact->IsTouching() || !block)
                continue;
            onBlock = true;
            onGoal = onGoal || block->kind == BlockKind::kGoal;
        }
    }
    if (onBlock && !onGoal)
        heroAtGoal = false;
}

void Physics::FollowBodies(float dt)
{
    for (b2Body* body : structureBodies) {
        // Lost blocks stop costing time.
        if (body->IsEnabled() && IsOutsideWorld(body->GetWorldCenter()))
            body->SetEnabled(false);
        Structure* structure = StructureOf(body);
        structure->originX = body->GetPosition().x * kPixelsPerMetre;
        structure->originY = body->GetPosition().y * kPixelsPerMetre;
        if (gWorldLink->IsGrabbed(structure))
            TurnUpright(body, dt);
    }
}
