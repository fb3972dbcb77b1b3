/*
 * Tests the particle system: alpha fades from a particle's age against its life, particles move by
 * velocity and are dropped once older than their life, and the spark, converging-spark and dust
 * bursts land in set ranges. Each test builds particles, advances the fixture's clock with
 * AdvanceClock or AdvanceFrame, then checks; positions and removal change only when Update runs
 * after a frame advance. Burst shapes are checked over 50 fresh systems because their values come
 * from random draws, which the last test ties to the generator seeded by SeedRand.
 */
#include <cmath>

#include "platform/random.h"
#include "tests/support/world_fixture.h"

using testworld::AdvanceClock;
using testworld::AdvanceFrame;
using testworld::WorldTest;

namespace {

class ParticleSystemTest : public WorldTest {
protected:
    ParticleSystem particles;
};

TEST_F(ParticleSystemTest, AlphaFadesInAndOut)
{
    // Fade-in takes 0.15 s and fade-out the last 0.25 s, e.g. life 0.5 at 0.375 gives (0.5 −
    // 0.375) / 0.25 = 0.5, and life 0.25 at 0.1 gives 0.1 / 0.15 = 0.6667.
    const struct {
        float life;
        double age;
        float alpha;
    } cases[] = {
        {0.5f, 0.075, 0.5f},  {0.5f, 0.15, 1.0f}, {0.5f, 0.25, 1.0f},
        {0.5f, 0.375, 0.5f},  {0.5f, 0.5, 0.0f},  {0.5f, 0.6, 0.0f},
        {0.25f, 0.1, 0.6667f},  // fade-in comes first where the two overlap
        {0.25f, 0.2, 0.2f},
    };
    for (const auto& c : cases) {
        // A fresh particle each case, so after AdvanceClock its age is exactly c.age.
        ParticleSystem::Particle particle(0, 0, 0, 0, 1.0f, c.life);
        AdvanceClock(c.age);
        EXPECT_NEAR(particle.GetAlpha(), c.alpha, 1e-3) << c.life << " at " << c.age;
    }
}

TEST_F(ParticleSystemTest, ParticlesMoveUntilOlderThanTheirLife)
{
    particles.Add(10, 20, 100, -50, 0.5f);
    // After 0.2 s, x = 10 + 100 × 0.2 = 30 and y = 20 − 50 × 0.2 = 10.
    AdvanceFrame(0.2);
    particles.Update();
    ASSERT_EQ(particles.particles.size(), 1u);
    EXPECT_FLOAT_EQ(particles.particles.front().x, 30.0f);
    EXPECT_FLOAT_EQ(particles.particles.front().y, 10.0f);
    AdvanceFrame(0.3);  // exactly its life: moved once more
    particles.Update();
    ASSERT_EQ(particles.particles.size(), 1u);
    EXPECT_FLOAT_EQ(particles.particles.front().x, 60.0f);
    // Age 0.51 now exceeds the 0.5 life, so removal takes ages strictly above life.
    AdvanceFrame(0.01);
    particles.Update();
    EXPECT_TRUE(particles.particles.empty());
}

TEST_F(ParticleSystemTest, ExpiredParticlesLeaveTheRestInOrder)
{
    // Lives 0.1 and 1.0 alternate, so the 0.5 s step leaves the x = 2 and x = 4 particles.
    particles.Add(1, 0, 0, 0, 0.1f);
    particles.Add(2, 0, 0, 0, 1.0f);
    particles.Add(3, 0, 0, 0, 0.1f);
    particles.Add(4, 0, 0, 0, 1.0f);
    AdvanceFrame(0.5);
    particles.Update();
    ASSERT_EQ(particles.particles.size(), 2u);
    EXPECT_EQ(particles.particles.front().x, 2.0f);
    EXPECT_EQ(particles.particles.back().x, 4.0f);
}

TEST_F(ParticleSystemTest, SparksFlyApartFromThePoint)
{
    for (int i = 0; i < 50; ++i) {
        particles = ParticleSystem();
        // Each spark burst holds two particles flying in opposite directions.
        particles.AddSparks(100, 200, 1.570795f);
        ASSERT_EQ(particles.particles.size(), 2u);
        const ParticleSystem::Particle& a = particles.particles.front();
        const ParticleSystem::Particle& b = particles.particles.back();
        EXPECT_EQ(a.x, 100.0f);
        EXPECT_EQ(b.y, 200.0f);
        EXPECT_FLOAT_EQ(a.vx, -b.vx);
        EXPECT_FLOAT_EQ(a.vy, -b.vy);
        const float speed = std::hypot(a.vx, a.vy);
        EXPECT_GE(speed, 30.0f - 1e-3f);
        EXPECT_LE(speed, 70.0f + 1e-3f);
        // Within a quarter turn of straight down.
        EXPECT_GE(a.vy / speed, std::cos(0.7853975f) - 1e-4f);
        EXPECT_GE(a.life, 0.5f);
        EXPECT_LE(a.life, 0.55f);
        EXPECT_EQ(a.size, 1.0f);
        EXPECT_EQ(a.kind, 0);
    }
}

TEST_F(ParticleSystemTest, ConvergingSparksMeetAtThePointAsTheyDie)
{
    for (int i = 0; i < 50; ++i) {
        particles = ParticleSystem();
        particles.AddConvergingSparks(100, 200, 0.0f);
        for (const ParticleSystem::Particle& p : particles.particles) {
            // Moving back along its velocity for its whole life lands each particle on the point.
            EXPECT_NEAR(p.x + p.vx * p.life, 100.0f, 1e-3);
            EXPECT_NEAR(p.y + p.vy * p.life, 200.0f, 1e-3);
            EXPECT_GE(p.life, 0.25f);
            EXPECT_LE(p.life, 0.3f);
            // Life 0.25 to 0.3 s at 30 to 70 px/s out.
            const float distance = std::hypot(p.x - 100.0f, p.y - 200.0f);
            // Bounds are 30 × 0.25 = 7.5 and 70 × 0.3 = 21.
            EXPECT_GE(distance, 7.5f - 1e-3f);
            EXPECT_LE(distance, 21.0f + 1e-3f);
        }
    }
}

TEST_F(ParticleSystemTest, DustRisesFromABandBelowThePoint)
{
    for (int i = 0; i < 50; ++i) {
        particles = ParticleSystem();
        particles.AddDust(100, 200, 0.0f);
        const ParticleSystem::Particle& p = particles.particles.front();
        // The band spans 40 px each side of the point and 40 px below it.
        EXPECT_GE(p.x, 60.0f);
        EXPECT_LE(p.x, 140.0f);
        EXPECT_GE(p.y, 200.0f);
        EXPECT_LE(p.y, 240.0f);
        EXPECT_EQ(p.vx, 0.0f);
        EXPECT_EQ(p.vy, -150.0f);
        EXPECT_EQ(p.size, 1.5f);
        EXPECT_EQ(p.life, 0.4f);
    }
}

TEST_F(ParticleSystemTest, DrawsFollowTheSharedGenerator)
{
    // Two sparks use four draws: the same seed gives the same burst.
    SeedRand(7);
    particles.AddSparks(0, 0, 0);
    SeedRand(7);
    particles.AddSparks(0, 0, 0);
    const auto first = particles.particles.begin();
    const auto third = std::next(first, 2);
    // Reseeding to 7 makes the second pair repeat the first: particle three matches one, four
    // matches two.
    EXPECT_EQ(first->vx, third->vx);
    EXPECT_EQ(first->life, third->life);
    EXPECT_EQ(particles.particles.back().life, std::next(first)->life);
}

}  // namespace
