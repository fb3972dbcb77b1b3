/*
 * Builds and tears down the Box2D world with its callbacks, the fixtureless ground body and the
 * hero's circle body, and offers small hero and gravity helpers. Init must run before any
 * structure or block is registered. Release frees every fixture's data and hero, then the
 * callbacks, before the world, and resets every pointer and list so a later Init starts from
 * nothing. Positions cross between game pixels and world metres through kMetresPerPixel and
 * kPixelsPerMetre.
 */
#include "world/physics.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "app/timer.h"
#include "app/view.h"
#include "world/contact_filter.h"
#include "world/contact_listener.h"
#include "world/debug_physics_renderer.h"
#include "world/units.h"
#include "world/world_link.h"

namespace {

// Positive y points down: the normal gravity pulls toward larger y, and the space-mode value pulls
// gently upward.
constexpr float kGravityDown = 0.5f;
constexpr float kGravityUp = -0.01f;

constexpr float kHeroRadius = 0.3f;
constexpr float kHeroDensity = 0.1f;
constexpr float kHeroFriction = 0.5f;

b2Vec2 CheckpointPosition()
{
    const float x = gWorldLink->CheckpointX();
    const float y = gWorldLink->CheckpointY();
    // Pixels to metres; e.g. a checkpoint at (500, 300) px becomes (5, 3) m at 0.01 m per pixel.
    return b2Vec2(x * kMetresPerPixel, y * kMetresPerPixel);
}

}  // namespace

Physics::Physics()
    : heroBody(nullptr),
      initCounter(0),
      debugRenderer(nullptr),
      world(nullptr),
      dragJoint(nullptr),
      groundBody(nullptr),
      heroAtGoal(false)
{
}

void Physics::Release()
{
    if (world) {
        // The fixtures are walked while the world still exists, since they are the only route to
        // each ShapeData. The hero's data is freed here too, after his Hero is handed back to
        // gWorldLink.
        for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
            for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
                ShapeData* data = DataOf(fixture);
                if (data && data->hero)
                    gWorldLink->DeleteHero(data->hero);
                delete data;
            }
        }
        const b2ContactManager& contacts = world->GetContactManager();
        // b2World does not own its listener and filter, so they are read back from the contact
        // manager and deleted here.
        delete contacts.m_contactListener;
        delete contacts.m_contactFilter;
        delete world;
    }
    delete debugRenderer;
    world = nullptr;
    debugRenderer = nullptr;
    heroBody = nullptr;
    dragJoint = nullptr;
    groundBody = nullptr;
    heroAtGoal = false;
    // Only cleared: the bodies, fixtures and data these lists pointed to were freed above.
    heroBodies.clear();
    shapeData.clear();
    structureBodies.clear();
    blockShapes.clear();
}

bool Physics::Init()
{
    dragJoint = nullptr;
    world = new b2World(b2Vec2(0.0f, kGravityDown));
    debugRenderer = new DebugPhysicsRenderer;
    world->SetDebugDraw(debugRenderer);
    world->SetContactListener(new PhysicsContactListener);
    world->SetContactFilter(new PhysicsContactFilter);

    const b2BodyDef groundDef;
    // A default body def gives a static body. It gets no fixtures and serves as the drag joint's
    // fixed end.
    groundBody = world->CreateBody(&groundDef);

    heroBodyDef.type = b2_dynamicBody;
    heroBodyDef.position = CheckpointPosition();
    gView.CentreCamera();
    heroBody = world->CreateBody(&heroBodyDef);

    // The world holds no other fixture yet, so no pair is filtered before the data is set.
    ShapeData* data = new ShapeData{gWorldLink->NewHero(), nullptr, 0};
    // The hero's data is the last in shapeData, and ResetHero reaches it through back().
    shapeData.push_back(data);
    b2CircleShape circle;
    circle.m_radius = kHeroRadius;
    b2FixtureDef circleDef;
    circleDef.shape = &circle;
    circleDef.density = kHeroDensity;
    circleDef.friction = kHeroFriction;
    circleDef.restitution = 0.0f;
    // The data goes in the def so the fixture carries it from creation, before any contact
    // callback can read it.
    circleDef.userData.pointer = reinterpret_cast<uintptr_t>(data);
    heroBody->CreateFixture(&circleDef);

    heroBodies.push_back(heroBody);
    initCounter = Timer::Now();
    return true;
}

void Physics::ResetHero()
{
    // Requires Init to have run. A fresh Hero replaces the old one rather than being reset. The
    // body is moved to the checkpoint at angle 0 and velocity zero.
    ShapeData* data = shapeData.back();
    gWorldLink->DeleteHero(data->hero);
    data->hero = gWorldLink->NewHero();
    b2Body* body = heroBodies.back();
    body->SetTransform(CheckpointPosition(), 0.0f);
    body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
}

b2Vec2 Physics::HeroPosition() const
{
    // The body position in metres, scaled back to pixels.
    return kPixelsPerMetre * heroBodies.back()->GetPosition();
}

void Physics::RefilterHero()
{
    // Only the first fixture of each hero body is refiltered; Init gives the hero body just its
    // circle.
    for (b2Body* body : heroBodies)
        body->GetFixtureList()->Refilter();
}

void Physics::RefilterBody(b2Body* body)
{
    // Box2D filters the fixture's existing contacts again on the next step, running ShouldCollide
    // with the current state.
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext())
        fixture->Refilter();
}

void Physics::SetGravityDown()
{
    world->SetGravity(b2Vec2(0.0f, kGravityDown));
}

void Physics::SetGravityUp()
{
    world->SetGravity(b2Vec2(0.0f, kGravityUp));
}
