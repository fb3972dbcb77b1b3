#pragma once

class ParticleSystem {
public:
};

extern ParticleSystem gParticleSystem;
