// The five scene layers' sprite instances: filed during the frame's tree walk, drawn one
// layer at a time, one batch per sprite picture.
#include "app/view.h"
#include "platform/gfx/effect.h"
#include "render/quad_batch.h"
#include "render/renderer.h"

namespace {

// Depth offset of each layer for the lighting: layer 0 is the foreground.
constexpr float kLayerDepthMin[kSceneLayerCount] = {0.8f, 0.6f, 0.4f, 0.2f, 0.0f};
constexpr float kLayerDepthRange = 0.2f;
// Instances this far beyond either side of the view are not filed.
constexpr float kCullMargin = 300.0f;

// A sprite quad is 10 x 10 units about its origin before its matrix.
constexpr float kCornerX[4] = {-5, 5, 5, -5};
constexpr float kCornerY[4] = {-5, -5, 5, 5};
constexpr float kCornerU[4] = {0, 1, 1, 0};
constexpr float kCornerV[4] = {0, 0, 1, 1};

D3DXVECTOR3 TransformedDirection(D3DXVECTOR3 direction, const D3DXMATRIX& m)
{
    D3DXVec3TransformNormal(&direction, &direction, &m);
    D3DXVec3Normalize(&direction, &direction);
    return direction;
}

void WriteSpriteQuad(QuadVertex* vertices, const D3DXMATRIX& m)
{
    const D3DXVECTOR3 tangent = TransformedDirection({1, 0, 0}, m);
    const D3DXVECTOR3 binormal = TransformedDirection({0, 1, 0}, m);
    for (int j = 0; j < 4; ++j) {
        const D3DXVECTOR3 corner = {kCornerX[j], kCornerY[j], 0};
        D3DXVECTOR3 position;
        D3DXVec3TransformCoord(&position, &corner, &m);
        vertices[j] = {position, {0, 0, 1}, tangent, binormal, kCornerU[j], kCornerV[j], 0xFFFFFFFF};
    }
}

}  // namespace

void Renderer::QueueSprite(int layer, int spriteIndex, const D3DXMATRIX& world)
{
    // Without sprite pictures no layer is drawn, so nothing would ever take these out.
    if (textures.spriteTextures.empty())
        return;
    const float x = world._41;
    if (gView.cameraX > x + kCullMargin || x - kCullMargin > gView.cameraX + static_cast<float>(gView.ViewWidth()))
        return;
    if (spriteIndex < 0 || spriteIndex >= static_cast<int>(textures.spriteTextures.size()))
        spriteIndex = 0;
    if (layer < 0 || layer >= kSceneLayerCount)
        return;
    queues.spriteInstances[layer][spriteIndex].push_back(world);
}

void Renderer::DrawSpriteLayer(int layer)
{
    if (textures.spriteTextures.empty())
        return;
    std::map<int, std::vector<D3DXMATRIX>>& instances = queues.spriteInstances[layer];
    BindQuadBuffers();
    for (const auto& [index, matrices] : instances) {
        // A picture filed in an earlier frame keeps its room, but draws only when filed now.
        if (matrices.empty())
            continue;
        const MRTTexture& set = textures.spriteTextures[index];
        device->SetTexture(0, set.albedo);
        if (effects.spriteEffect != nullptr) {
            effects.spriteEffect->SetTexture("albedo", set.albedo);
            effects.spriteEffect->SetTexture("depth", set.depth);
            effects.spriteEffect->SetTexture("normal", set.normal);
            effects.spriteEffect->SetFloat("depthRange", kLayerDepthRange);
            effects.spriteEffect->SetFloat("depthMin", kLayerDepthMin[layer]);
        }
        QuadBatch batch(buffers.quadVertexBuffer, [this](unsigned count) { DrawQuadVertices(count, true); });
        bool locked = batch.Begin();
        for (auto matrix = matrices.begin(); locked && matrix != matrices.end(); ++matrix) {
            WriteSpriteQuad(batch.Quad(), *matrix);
            locked = batch.EndQuad();
        }
        if (!locked)
            break;
        batch.End();
    }
    // Emptied even after a failed lock, so the lists cannot grow frame after frame; each
    // keeps its room for the next frame.
    for (auto& entry : instances)
        entry.second.clear();
}
