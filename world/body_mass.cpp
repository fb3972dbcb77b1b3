#include "world/body_mass.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

namespace {

// Every step sets every body's type; Box2D's own call, which leaves an unchanged type
// alone, costs more than the test.
void SetTypeOnce(b2Body* body, b2BodyType type)
{
    if (body->GetType() != type)
        body->SetType(type);
}

}  // namespace

void SetMassFromShapes(b2Body* body)
{
    if (!body->GetFixtureList()) {
        body->SetType(b2_staticBody);
        return;
    }
    body->SetType(b2_dynamicBody);
    body->ResetMassData();
}

void Free(b2Body* body)
{
    SetTypeOnce(body, body->GetFixtureList() ? b2_dynamicBody : b2_staticBody);
}

void Anchor(b2Body* body)
{
    // A static body also loses its velocity.
    SetTypeOnce(body, b2_staticBody);
}

b2Vec2 ShapesLocalCentre(const b2Body* body)
{
    // Weighted as Box2D weighs a dynamic body's fixtures.
    float mass = 0.0f;
    b2Vec2 centre(0.0f, 0.0f);
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        b2MassData data;
        fixture->GetMassData(&data);
        mass += data.mass;
        centre += data.mass * data.center;
    }
    if (mass > 0.0f)
        centre *= 1.0f / mass;
    return centre;
}

void SetDragMass(b2Body* body)
{
    body->SetType(b2_dynamicBody);
    b2MassData mass;
    mass.mass = 1.0f;
    mass.center = body->GetLocalCenter();
    mass.I = 0.0f;
    body->SetMassData(&mass);
    body->SetAngularVelocity(0.0f);
}
