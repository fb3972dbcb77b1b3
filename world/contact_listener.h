#pragma once
#include <box2d/b2_world_callbacks.h>

// Counts each fixture's contacts and turns the hero's contacts with blocks into his
// surface, his maximum speed, airborne jumps and the goal's victory.
class PhysicsContactListener : public b2ContactListener {
public:
    // A contact began touching.
    void BeginContact(b2Contact* contact) override;
    // A contact stopped touching, or was destroyed with a fixture or by re-filtering.
    void EndContact(b2Contact* contact) override;
    // Before solving a touching contact: each of its points that persists from the last
    // step counts as the contact persisting.
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

private:
    // A contact point still exists a step after it appeared.
    void Persist(b2Contact* contact);
};
