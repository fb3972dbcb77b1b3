#include "world/physics.h"

Physics::Physics()
    : heroBody(nullptr),
      initCounter(0),
      debugRenderer(nullptr),
      world(nullptr),
      dragJoint(nullptr),
      groundBody(nullptr)
{
}

Physics::~Physics()
{
    blockShapes.clear();
    structureBodies.clear();
    shapeData.clear();
    heroBodies.clear();
}
