#pragma once

class Physics {
public:
};

extern Physics gPhysics;
