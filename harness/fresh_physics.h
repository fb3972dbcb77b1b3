#pragma once
// Throws away the physics world with everything the game hung on it and builds a new
// one, so that each test or benchmark run starts from a fresh world.
#include "world/physics.h"

namespace harness {

inline void RebuildPhysics()
{
    gPhysics.Release();
    gPhysics = Physics();
    gPhysics.Init();
}

}  // namespace harness
