#pragma once

class ParticleSystem {
public:
    // Two sparks flying apart from the point; cells parting.
    void AddSparks(float x, float y, float angle);
    // Two sparks meeting at the point as they die; cells joining.
    void AddConvergingSparks(float x, float y, float angle);
};

extern ParticleSystem gParticleSystem;
