// Pip: a 110-pixel frame of his 4 x 4 sheet around his body, mirrored when he faces left.
#include "app/view.h"
#include "game/game_state.h"
#include "game/hero.h"
#include "platform/gfx/effect.h"
#include "render/quad_batch.h"
#include "render/renderer.h"
#include "world/physics.h"
#include "world/units.h"

bool Renderer::DrawHero()
{
    // Only with usable multiple render targets and lighting on do the quads go through the sprite
    // effect with Pip's depth and normal maps; otherwise they draw plainly textured.
    const bool throughEffect = effects.mrtUsable && gView.lightingOn;
    QuadBatch batch(buffers.quadVertexBuffer,
                    [this, throughEffect](unsigned count) { DrawQuadVertices(count, throughEffect); });
    // The batch begins even when game over skips every quad, so End still runs on it.
    if (!batch.Begin())
        return false;
    device->SetTexture(0, textures.HeroTex);
    if (throughEffect) {
        effects.spriteEffect->SetTexture("albedo", textures.HeroTex);
        effects.spriteEffect->SetTexture("depth", textures.HeroDepth);
        effects.spriteEffect->SetTexture("normal", textures.HeroNormals);
        effects.spriteEffect->SetFloat("depthRange", 0.2f);
        effects.spriteEffect->SetFloat("depthMin", 0.8f);
    }
    if (!gGameState.gameOver) {
        // The quad is 110 pixels square around the body, 65 above and 45 below: a body at (100,
        // 200) gives x 45 to 155 and y 135 to 245.
        const float cornerX[4] = {-55, 55, 55, -55};
        const float cornerY[4] = {-65, -65, 45, 45};
        const float cornerU[4] = {0, 1, 1, 0};
        const float cornerV[4] = {0, 0, 1, 1};
        // Pip fades out as the menu fades in: menuAlpha 0 gives alpha 255, and 0.5 gives 127.
        const D3DCOLOR colour =
            static_cast<D3DCOLOR>(static_cast<int>((1.0f - controls.menuAlpha) * 255.0f)) << 24 | 0xFFFFFF;
        for (b2Body* body : gPhysics.heroBodies) {
            const Hero* hero = Physics::DataOf(body->GetFixtureList())->hero;
            const b2Vec2 position = kPixelsPerMetre * body->GetPosition();
            const int frame = hero->GetFrame();
            // The frame picks a quarter of the sheet: frame 6 is column 2, row 1, so u runs 0.5 to
            // 0.75 and v 0.25 to 0.5.
            const float column = static_cast<float>(frame % 4);
            const float row = static_cast<float>(frame / 4);
            QuadVertex* vertices = batch.Quad();
            for (int j = 0; j < 4; ++j) {
                // Facing left swaps u inside the cell to mirror the picture, and the tangent flips
                // with it so the normals stay consistent.
                const float u = hero->facingLeft ? column + 1 - cornerU[j] : column + cornerU[j];
                const float tangentX = hero->facingLeft ? -1.0f : 1.0f;
                vertices[j] = {{position.x + cornerX[j], position.y + cornerY[j], 0}, {0, 0, 1}, {tangentX, 0, 0},
                               {0, 1, 0}, u / 4, (row + cornerV[j]) / 4, colour};
            }
            // A failed flush returns without End, and Render then gives up the frame.
            if (!batch.EndQuad())
                return false;
        }
    }
    batch.End();
    return true;
}
