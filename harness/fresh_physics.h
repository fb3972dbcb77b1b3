#pragma once
// Throws away the physics world with everything the game hung on it and builds a new
// one, so that each test or benchmark run starts from a fresh world. The game itself
// keeps its one world to the end of the process.
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "game/hero.h"
#include "world/debug_physics_renderer.h"
#include "world/physics.h"

namespace harness {

inline void RebuildPhysics()
{
    if (gPhysics.world) {
        for (b2Body* body = gPhysics.world->GetBodyList(); body; body = body->GetNext()) {
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
                if (Physics::ShapeData* data = Physics::DataOf(f)) {
                    delete data->hero;
                    delete data;
                    f->GetUserData().pointer = 0;
                }
            }
        }
        const b2ContactManager& contacts = gPhysics.world->GetContactManager();
        delete contacts.m_contactListener;
        delete contacts.m_contactFilter;
        delete gPhysics.debugRenderer;
        delete gPhysics.world;
    }
    gPhysics = Physics();
    gPhysics.Init();
}

}  // namespace harness
