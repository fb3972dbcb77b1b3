#pragma once
#include <cstdint>
#include <list>

// The short-lived particles: sparks where cells part and join, dust under the hero.
// Each moves in a straight line and goes when its life is over.
class ParticleSystem {
public:
    struct Particle {
        Particle(float x, float y, float vx, float vy, float size, float life);
        // False once the particle is older than its life; otherwise moves it one frame.
        bool Update();
        // Opacity from the age: fades in over 0.15 s and out over the last 0.25 s.
        float GetAlpha() const;
        double Age() const;

        float x, y;
        float vx, vy;
        float size;
        float life;
        int64_t start;
        int kind;
    };

    // Nothing to set up; always true.
    bool Init();
    // A spark-sized particle starting now.
    void Add(float x, float y, float vx, float vy, float life);
    // One rising dust particle in a band below the point (hero on white).
    void AddDust(float x, float y, float vx);
    // Two sparks flying apart from the point, about the angle (radians, 0 right, pi/2 down).
    void AddSparks(float x, float y, float angle);
    // Two sparks flying together that meet at the point as they die.
    void AddConvergingSparks(float x, float y, float angle);
    // Once per main-loop pass: moves the particles and drops the expired ones.
    void Update();

    std::list<Particle> particles;
};

extern ParticleSystem gParticleSystem;
