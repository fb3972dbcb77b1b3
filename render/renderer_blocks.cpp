// The blocks: one textured quad per block through the sprite effect, following its
// body's rotation, with a white quad over the hovered block.
#include <box2d/b2_body.h>

#include <algorithm>

#include "app/view.h"
#include "game/game_state.h"
#include "platform/gfx/effect.h"
#include "render/quad_batch.h"
#include "render/renderer.h"
#include "render/texture_layout.h"
#include "render/vertex_colour.h"
#include "world/block.h"
#include "world/structure.h"

namespace {

constexpr float kCullMargin = 120.0f;

}  // namespace

bool Renderer::IsBlockVisible(const Block* block) const
{
    const b2Vec2 at = block->ToWorld(0.0f, 0.0f);
    return gView.IsNear(at.x, at.y, kCullMargin);
}

void Renderer::DrawBlocks()
{
    // Blocks of full alpha over the opaque block texture go out in batches of their own,
    // drawn unblended; the order of the quads stays as it is.
    const bool textureOpaque = Opaque(textures.blockAlbedoAlpha) && leaveOutHiddenFill;
    bool opaqueBatch = false;
    QuadBatch batch(buffers.quadVertexBuffer, [this, &opaqueBatch](unsigned count) {
        if (opaqueBatch)
            DrawOpaqueQuadVertices(count, true);
        else
            DrawQuadVertices(count, true);
    });
    const auto opacity = [&](bool opaque) {
        if (!textureOpaque || opaque == opaqueBatch)
            return true;
        const bool flushed = batch.Flush();
        opaqueBatch = opaque;
        return flushed;
    };
    if (!batch.Begin())
        return;
    device->SetTexture(0, textures.BlockAlbedoTex);
    if (effects.spriteEffect != nullptr) {
        effects.spriteEffect->SetTexture("albedo", textures.BlockAlbedoTex);
        effects.spriteEffect->SetTexture("depth", textures.BlockDepthTex);
        effects.spriteEffect->SetTexture("normal", textures.BlockNormalTex);
        effects.spriteEffect->SetFloat("depthRange", 0.2f);
        effects.spriteEffect->SetFloat("depthMin", 0.8f);
    }
    const float cornerV[4] = {0, 0, 1, 1};
    for (Structure* structure : gGameState.structures)
        for (Block* block : structure->blocks) {
            if (!IsBlockVisible(block) || block->outline.empty())
                continue;
            const bool stone = block->kind == BlockKind::kStone;
            int alpha = 255;
            if (!stone && block->tint < 1.0f)
                alpha = static_cast<int>(block->tint * 127.5f);
            alpha = static_cast<int>((1.0f - controls.menuAlpha) * static_cast<float>(alpha));
            const float row = static_cast<float>(block->GetTextureFrame());

            const b2Transform& transform = structure->body->GetTransform();
            const D3DXVECTOR3 tangent = {transform.q.c, transform.q.s, 0};   // the body's x axis
            const D3DXVECTOR3 binormal = {-transform.q.s, transform.q.c, 0}; // its y axis
            QuadVertex quad[4];
            for (size_t j = 0; j < 4; ++j) {
                // A three-point outline from a block file closes its quad on the last point.
                const BoundPoint& corner = block->outline[std::min(j, block->outline.size() - 1)];
                const b2Vec2 world = block->ToWorld(corner.x, corner.y);
                const float u = corner.x * TextureLayout::kBlockUPerPixel;
                const float v = (row + cornerV[j]) * TextureLayout::kBlockRowHeight;
                quad[j] = {{world.x, world.y, 0}, {0, 0, 1}, tangent, binormal, u, v,
                           VertexColour(block->GetColour(), static_cast<uint32_t>(alpha))};
            }
            if (!opacity(alpha == 255))
                return;
            std::copy(quad, quad + 4, batch.Quad());
            if (!batch.EndQuad())
                return;

            if (!stone && block->tint > 1.0f) {
                int highlight = static_cast<int>((block->tint - 1.0f) * 255.0f);
                highlight = static_cast<int>((1.0f - controls.menuAlpha) * static_cast<float>(highlight));
                for (QuadVertex& vertex : quad)
                    vertex.colour = static_cast<uint32_t>(highlight) << 24 | 0xFFFFFF;
                if (!opacity(highlight == 255))
                    return;
                std::copy(quad, quad + 4, batch.Quad());
                if (!batch.EndQuad())
                    return;
            }
        }
    batch.End();
}
