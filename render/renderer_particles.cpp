// Sparks and dust: one small square per particle, fading in and out, batched by texture.
#include "game/particle_system.h"
#include "render/quad_batch.h"
#include "render/renderer.h"

void Renderer::DrawParticles()
{
    const float cornerX[4] = {-5, 5, 5, -5};
    const float cornerY[4] = {-5, -5, 5, 5};
    const float cornerU[4] = {0, 1, 1, 0};
    const float cornerV[4] = {0, 0, 1, 1};
    // A particle's kind is the number of its texture.
    for (size_t kind = 0; kind < textures.particleTextures.size(); ++kind) {
        QuadBatch batch(buffers.quadVertexBuffer, [this](unsigned count) { DrawQuadVertices(count, false); });
        if (!batch.Begin())
            return;
        device->SetTexture(0, textures.particleTextures[kind]);
        for (const ParticleSystem::Particle& particle : gParticleSystem.particles) {
            if (particle.kind != static_cast<int>(kind))
                continue;
            QuadVertex* vertices = batch.Quad();
            for (int j = 0; j < 4; ++j) {
                // The age is read again for every corner, as it is written.
                const D3DCOLOR colour = static_cast<D3DCOLOR>(static_cast<int>(particle.GetAlpha() * 255.0f)) << 24 |
                                        0xFFFFFF;
                const float x = particle.x + cornerX[j] * particle.size;
                const float y = particle.y + cornerY[j] * particle.size;
                vertices[j] = {{x, y, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, cornerU[j], cornerV[j], colour};
            }
            if (!batch.EndQuad())
                return;
        }
        batch.End();
    }
}
