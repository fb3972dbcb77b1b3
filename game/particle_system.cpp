/*
 * Keeps short-lived particles in a list. Each particle stores its birth time and moves on each
 * Update by its velocity times the frame delta. It is erased on the first Update after its age
 * passes its life. The Add helpers differ only in where particles start, how they move and how
 * long they live, and GetAlpha fades every particle by the same rule from its age.
 */
#include "game/particle_system.h"

#include <algorithm>
#include <cmath>

#include "app/timer.h"
#include "platform/random.h"

namespace {

constexpr float kSparkSize = 1.0f;
constexpr float kDustSize = 1.5f;
constexpr float kDustLife = 0.4f;
constexpr float kDustRise = -150.0f;
constexpr float kFadeIn = 0.15f;
constexpr float kFadeOut = 0.25f;

// A spark pair's direction and speed: within a quarter turn of the angle, 30 to 70 px/s.
struct SparkMotion {
    float c, s, speed;
};

SparkMotion DrawSparkMotion(float angle)
{
    const float a = angle + RandUnit() * 1.570795f - 0.7853975f;
    const float speed = 70.0f - RandUnit() * 40.0f;
    return {static_cast<float>(std::cos(static_cast<double>(a))),
            static_cast<float>(std::sin(static_cast<double>(a))), speed};
}

}  // namespace

ParticleSystem::Particle::Particle(float x, float y, float vx, float vy, float size, float life)
    : x(x), y(y), vx(vx), vy(vy), size(size), life(life), start(Timer::Now()), kind(0)
{
}

double ParticleSystem::Particle::Age() const
{
    return gTimer.ElapsedSince(start);
}

bool ParticleSystem::Particle::Update()
{
    if (Age() > life)
        return false;
    const float dt = gTimer.GetDelta();
    x += vx * dt;
    y += vy * dt;
    return true;
}

float ParticleSystem::Particle::GetAlpha() const
{
    const float age = static_cast<float>(Age());
    // The factors are 1 / kFadeIn and 1 / kFadeOut, so at age 0.075 s alpha is 0.5. A dust
    // particle (life 0.4) fades in until 0.15 s and then straight out. When a short life makes the
    // two fades overlap, the fade-in wins.
    if (age < kFadeIn)
        return age * 6.6666665f;
    if (life - age < kFadeOut)
        return std::max(0.0f, (life - age) * 4.0f);
    return 1.0f;
}

bool ParticleSystem::Init()
{
    return true;
}

void ParticleSystem::Add(float x, float y, float vx, float vy, float life)
{
    particles.emplace_back(x, y, vx, vy, kSparkSize, life);
}

void ParticleSystem::AddDust(float x, float y, float vx)
{
    const float u1 = RandUnit();
    const float u2 = RandUnit();
    // The dust keeps the hero's horizontal speed and rises at 150 px/s for 0.4 s.
    particles.emplace_back(x + u1 * 80.0f - 40.0f, y + u2 * 40.0f, vx, kDustRise, kDustSize, kDustLife);
}

void ParticleSystem::AddSparks(float x, float y, float angle)
{
    const SparkMotion m = DrawSparkMotion(angle);
    const float life1 = 0.5f + RandUnit() * 0.05f;
    Add(x, y, m.c * m.speed, m.s * m.speed, life1);
    const float life2 = 0.5f + RandUnit() * 0.05f;
    Add(x, y, -m.c * m.speed, -m.s * m.speed, life2);
}

void ParticleSystem::AddConvergingSparks(float x, float y, float angle)
{
    // Each spark starts where it must to arrive at the point as its life ends.
    const SparkMotion m = DrawSparkMotion(angle);
    const float life1 = 0.25f + RandUnit() * 0.05f;
    // With speed 50 along the x axis and a life of 0.25 s, the first spark starts 12.5 px back and
    // covers exactly that distance before it expires.
    Add(x - life1 * m.c * m.speed, y - life1 * m.s * m.speed, m.c * m.speed, m.s * m.speed, life1);
    const float life2 = 0.25f + RandUnit() * 0.05f;
    Add(x + life2 * m.c * m.speed, y + life2 * m.s * m.speed, -m.c * m.speed, -m.s * m.speed,
        life2);
}

void ParticleSystem::Update()
{
    for (auto it = particles.begin(); it != particles.end();) {
        if (it->Update())
            ++it;
        else
            it = particles.erase(it);
    }
}
