#include <gtest/gtest.h>

#include "game/particle_system.h"
#include "game_renderer_fixture.h"
#include "world/block_colours.h"

namespace {

// Particles drawn by the game's renderer, on the game's clock.
class ParticleDrawingTest : public GameRendererTest {
protected:
    static int Red(const Image& image, int x, int y) { return image.Pixel(x, y)[0]; }
};

// A spark fades in over 0.15 s, shows, and fades out over the last 0.25 s of its life:
// over a dark blue block its white centre shows only while it is opaque.
TEST_F(ParticleDrawingTest, ASparkShowsWhereItIsAndFadesInAndOut)
{
    testworld::AddRectBlock(280, 280, 4, 1, BlockColour::kBlue, 2);
    const int block = Red(Frame(), 300, 298);
    gParticleSystem.Add(300, 298, 0, 0, 1.0f);
    const struct {
        double age;
        bool shows;
    } moments[] = {{0.0, false}, {0.3, true}, {0.8, true}, {1.1, false}};
    double age = 0.0;
    for (const auto& moment : moments) {
        testworld::AdvanceClock(moment.age - age);
        age = moment.age;
        const Image frame = Frame();
        EXPECT_EQ(Red(frame, 300, 298) > block + 80, moment.shows) << "age " << moment.age;
        EXPECT_NEAR(Red(frame, 330, 298), block, 3) << "beside the spark, age " << moment.age;
    }
}

// Each particle is one square of 10 x 10 pixels times its size, drawn with the texture
// of its kind; every loaded texture gets its batch, also when it has no particle.
TEST_F(ParticleDrawingTest, ParticlesAreSquaresOfTheirSizeBatchedByTexture)
{
    gParticleSystem.Add(100, 200, 0, 0, 1.0f);
    gParticleSystem.AddDust(400, 300, 0);
    const std::vector<GfxDevice::DrawRecord> draws = RecordedDraws([] {
        gRenderer.BindQuadBuffers();
        gRenderer.DrawParticles();
    });
    ASSERT_EQ(draws.size(), gRenderer.textures.particleTextures.size());
    EXPECT_EQ(draws[0].texture, gRenderer.textures.particleTextures[0]);
    const std::vector<QuadVertex> quads = QuadVerticesOf(draws[0]);
    ASSERT_EQ(quads.size(), 8u);
    const float sides[2] = {10.0f, 15.0f};  // a spark, a dust particle
    for (int i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(quads[i * 4 + 2].position.x - quads[i * 4].position.x, sides[i]);
        EXPECT_FLOAT_EQ(quads[i * 4 + 2].position.y - quads[i * 4].position.y, sides[i]);
    }
    EXPECT_FLOAT_EQ(quads[0].position.x, 95.0f);
    for (size_t i = 1; i < draws.size(); ++i)
        EXPECT_EQ(draws[i].vertices, 0u);
}

}  // namespace
