#pragma once
#include <box2d/b2_world_callbacks.h>

// Which fixtures collide: the hero passes through dragged (ghost) blocks, a ghost
// passes through other ghosts and the hovered block, and while every structure is
// anchored only stone blocks stop other blocks.
class PhysicsContactFilter : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* first, b2Fixture* second) override;
};
