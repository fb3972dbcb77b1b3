/*
 * Keeps a per-fixture touch count from Box2D's begin and end callbacks. On each step that a
 * hero-block contact point persists, it sets the hero's surface from the block's colour; on a goal
 * block it also reports the goal once per arrival and pushes the hero upward. The hero turns
 * airborne only when his count falls to zero, so touching two things keeps him grounded until both
 * contacts end.
 */
#include "world/contact_listener.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <utility>

#include "world/block.h"
#include "world/block_colours.h"
#include "world/hero_surface.h"
#include "world/physics.h"
#include "world/world_link.h"

namespace {

// The goal throws the hero up by 2 m/s on every step of contact.
constexpr float kGoalHop = 2.0f;

}  // namespace

void PhysicsContactListener::BeginContact(b2Contact* contact)
{
    // Both sides are counted. A fixture whose user data was zeroed, as DestroyBlockShape does
    // before destroying it, is skipped.
    for (b2Fixture* fixture : {contact->GetFixtureA(), contact->GetFixtureB()}) {
        if (Physics::ShapeData* data = Physics::DataOf(fixture))
            data->touchCount += 1;
    }
}

void PhysicsContactListener::EndContact(b2Contact* contact)
{
    for (b2Fixture* fixture : {contact->GetFixtureA(), contact->GetFixtureB()}) {
        Physics::ShapeData* data = Physics::DataOf(fixture);
        if (!data)
            continue;
        data->touchCount -= 1;
        // Only a hero's fixture turns airborne, and only when its last contact ends.
        if (data->hero && data->touchCount == 0)
            gWorldLink->SetHeroSurface(data->hero, HeroSurface::kAirborne);
    }
}

void PhysicsContactListener::PreSolve(b2Contact* contact, const b2Manifold* oldManifold)
{
    b2PointState oldStates[b2_maxManifoldPoints];
    b2PointState newStates[b2_maxManifoldPoints];
    // b2GetPointStates matches points by contact ID. Persist runs once for each point in the
    // persist state, so a two-point contact calls it twice in one step.
    b2GetPointStates(oldStates, newStates, oldManifold, contact->GetManifold());
    for (int i = 0; i < contact->GetManifold()->pointCount; ++i) {
        if (newStates[i] == b2_persistState)
            Persist(contact);
    }
}

void PhysicsContactListener::Persist(b2Contact* contact)
{
    b2Fixture* blockSide = contact->GetFixtureA();
    b2Fixture* heroSide = contact->GetFixtureB();
    Physics::ShapeData* a = Physics::DataOf(blockSide);
    Physics::ShapeData* b = Physics::DataOf(heroSide);
    if (!a || !b)
        return;
    // Either fixture order is accepted: after the swap, a holds the block's data and b the hero's.
    if (b->block && a->hero) {
        std::swap(a, b);
        std::swap(blockSide, heroSide);
    }
    if (!a->block || !b->hero)
        return;

    b2Body* heroBody = heroSide->GetBody();
    b2Vec2 velocity = heroBody->GetLinearVelocity();
    if (a->block->kind == BlockKind::kGoal) {
        if (!gPhysics.heroAtGoal)
            gWorldLink->ReachedGoal();
        gPhysics.heroAtGoal = true;
        // Gravity is +0.5 on y, so y grows downward and subtracting pushes the hero up.
        velocity.y -= kGoalHop;
    }
    gWorldLink->SetHeroSurface(b->hero, BlockColour::SurfaceOf(a->block->GetColour()));
    heroBody->SetLinearVelocity(velocity);
}
