// The blocks: one textured quad per block through the sprite effect, following its
// body's rotation, with a white quad over the hovered block.
#include <box2d/b2_body.h>

#include <algorithm>
#include <functional>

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

// A quad batch that, when told to split, keeps quads of full alpha in batches of their
// own, drawn unblended; the order of the quads stays as it is.
class OpacityBatch {
public:
    using Draw = std::function<void(unsigned vertexCount, bool opaque)>;

    OpacityBatch(GfxVertexBuffer* buffer, bool split, Draw draw)
        : split(split), batch(buffer, [this, draw](unsigned count) { draw(count, opaqueBatch); })
    {
    }
    bool Begin() { return batch.Begin(); }
    // False when the buffer failed and the pass must stop.
    bool Add(const QuadVertex* quad, bool opaque)
    {
        if (split && opaque != opaqueBatch) {
            const bool flushed = batch.Flush();
            opaqueBatch = opaque;
            if (!flushed)
                return false;
        }
        std::copy(quad, quad + 4, batch.Quad());
        return batch.EndQuad();
    }
    void End() { batch.End(); }

private:
    const bool split;
    bool opaqueBatch = false;
    QuadBatch batch;
};

// The block's alpha, faded with the menu: a ghost (tint under 1) at half its tint, stone
// always whole.
int BlockAlpha(const Block& block, float menuAlpha)
{
    int alpha = 255;
    if (block.kind != BlockKind::kStone && block.tint < 1.0f)
        alpha = static_cast<int>(block.tint * 127.5f);
    return static_cast<int>((1.0f - menuAlpha) * static_cast<float>(alpha));
}

// The block's textured quad at its body's place and rotation, in the block's colour.
void BlockQuad(const Block& block, const b2Transform& transform, int alpha, QuadVertex quad[4])
{
    const float cornerV[4] = {0, 0, 1, 1};
    const float row = static_cast<float>(block.GetTextureFrame());
    const D3DXVECTOR3 tangent = {transform.q.c, transform.q.s, 0};   // the body's x axis
    const D3DXVECTOR3 binormal = {-transform.q.s, transform.q.c, 0}; // its y axis
    for (size_t j = 0; j < 4; ++j) {
        // A three-point outline from a block file closes its quad on the last point.
        const BoundPoint& corner = block.outline[std::min(j, block.outline.size() - 1)];
        const b2Vec2 world = block.ToWorld(corner.x, corner.y);
        const float u = corner.x * TextureLayout::kBlockUPerPixel;
        const float v = (row + cornerV[j]) * TextureLayout::kBlockRowHeight;
        quad[j] = {{world.x, world.y, 0}, {0, 0, 1}, tangent, binormal, u, v,
                   VertexColour(block.GetColour(), static_cast<uint32_t>(alpha))};
    }
}

// The block's quad, then for a hovered block (tint over 1) the same quad in white over
// it; false when the buffer failed.
bool AddBlockQuads(OpacityBatch& batch, const Block& block, const b2Transform& transform, float menuAlpha)
{
    QuadVertex quad[4];
    const int alpha = BlockAlpha(block, menuAlpha);
    BlockQuad(block, transform, alpha, quad);
    if (!batch.Add(quad, alpha == 255))
        return false;
    if (block.kind == BlockKind::kStone || block.tint <= 1.0f)
        return true;
    int highlight = static_cast<int>((block.tint - 1.0f) * 255.0f);
    highlight = static_cast<int>((1.0f - menuAlpha) * static_cast<float>(highlight));
    for (QuadVertex& vertex : quad)
        vertex.colour = static_cast<uint32_t>(highlight) << 24 | 0xFFFFFF;
    return batch.Add(quad, highlight == 255);
}

}  // namespace

bool Renderer::IsBlockVisible(const Block* block) const
{
    const b2Vec2 at = block->ToWorld(0.0f, 0.0f);
    return gView.IsNear(at.x, at.y, kCullMargin);
}

void Renderer::BindBlockTextures()
{
    device->SetTexture(0, textures.BlockAlbedoTex);
    if (effects.spriteEffect == nullptr)
        return;
    effects.spriteEffect->SetTexture("albedo", textures.BlockAlbedoTex);
    effects.spriteEffect->SetTexture("depth", textures.BlockDepthTex);
    effects.spriteEffect->SetTexture("normal", textures.BlockNormalTex);
    effects.spriteEffect->SetFloat("depthRange", 0.2f);
    effects.spriteEffect->SetFloat("depthMin", 0.8f);
}

void Renderer::DrawBlocks()
{
    // Blocks of full alpha over the opaque block texture go out unblended.
    OpacityBatch batch(buffers.quadVertexBuffer, Opaque(textures.blockAlbedoAlpha) && leaveOutHiddenFill,
                       [this](unsigned count, bool opaque) {
                           if (opaque)
                               DrawOpaqueQuadVertices(count, true);
                           else
                               DrawQuadVertices(count, true);
                       });
    if (!batch.Begin())
        return;
    BindBlockTextures();
    for (Structure* structure : gGameState.structures)
        for (Block* block : structure->blocks) {
            if (!IsBlockVisible(block) || block->outline.empty())
                continue;
            if (!AddBlockQuads(batch, *block, structure->body->GetTransform(), controls.menuAlpha))
                return;
        }
    batch.End();
}
