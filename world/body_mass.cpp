#include "world/body_mass.h"

#include <box2d/b2_body.h>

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
    body->SetType(body->GetFixtureList() ? b2_dynamicBody : b2_staticBody);
}

void Anchor(b2Body* body)
{
    // A static body also loses its velocity.
    body->SetType(b2_staticBody);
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
