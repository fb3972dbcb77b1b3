// Single textured quads and the fixed transforms.
#include <algorithm>

#include "app/log.h"
#include "app/view.h"
#include "platform/gfx/effect.h"
#include "render/quad_vertex.h"
#include "render/renderer.h"

// Rewrites the one shared quad and draws it with its top-left corner at (x, y), width by height in
// size. A non-null source is read as four floats (u, v, width, height) of the texture to show. For
// example, {0.5, 0, 0.5, 1} gives u {0.5, 1, 1, 0.5}, the right half. If the buffer cannot be
// locked, it logs and returns without drawing.
void Renderer::DrawQuad(float x, float y, float alpha, GfxTexture* texture, float width, float height,
                        const float* source)
{
    BindQuadBuffers();

    // Corners run top-left, top-right, bottom-right, bottom-left, the order the index buffer's two
    // triangles (0,1,2 and 0,2,3) expect.
    float u[4] = {0, 1, 1, 0};
    float v[4] = {0, 0, 1, 1};
    if (source != nullptr) {
        const float sx = source[0], sy = source[1], sw = source[2], sh = source[3];
        const float su[4] = {sx, sx + sw, sx + sw, sx};
        const float sv[4] = {sy, sy, sy + sh, sy + sh};
        std::copy(su, su + 4, u);
        std::copy(sv, sv + 4, v);
    }
    void* locked = nullptr;
    // A discard lock gives up the buffer's old contents, so all four vertices are written again
    // below.
    if (!buffers.quadVertexBuffer->Lock(&locked, D3DLOCK_DISCARD)) {
        gLog.Print(Log::kFile, "ERROR, could not lock quadVertexBuffer, had to quit rendering");
        return;
    }
    device->SetTexture(0, texture);
    // Alpha goes in the top byte over white. For example, alpha 0.5 gives int(127.5) = 127, so the
    // colour is 0x7FFFFFFF.
    const D3DCOLOR colour = static_cast<D3DCOLOR>(static_cast<int>(alpha * 255.0f)) << 24 | 0xFFFFFF;
    const float cornerX[4] = {0, width, width, 0};
    const float cornerY[4] = {0, 0, height, height};
    QuadVertex* vertices = static_cast<QuadVertex*>(locked);
    for (int j = 0; j < 4; ++j) {
        // Half a pixel, measured in the quad's own size.
        vertices[j] = {{x + cornerX[j], y + cornerY[j], 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0},
                       u[j] - 0.5f / width, v[j] - 0.5f / height, colour};
    }
    buffers.quadVertexBuffer->Unlock();

    // Both the fixed stage and the sprite effect multiply the texture's alpha by the
    // colour's: a quad faded below the alpha test's reference (the victory backdrop and
    // the menu banner while hidden) would cost a screenful of fragments and show none.
    const bool seen = !device->AlphaTestDiscardsUpTo(colour >> 24);
    // With the G-buffer path on, the quad goes through the sprite effect's UnlitSprite technique
    // at depth 1. The technique is then set back to LitSprite, which DrawSpriteLayer relies on
    // because it sets none.
    if (effects.mrtUsable && gView.lightingOn) {
        effects.spriteEffect->SetTexture("albedo", texture);
        effects.spriteEffect->SetFloat("depthMin", 1.0f);
        effects.spriteEffect->SetTechnique("UnlitSprite");
        // The effect state is set and restored even when the draw is skipped, so the technique
        // always ends at LitSprite.
        if (seen)
            DrawQuadVertices(4, true);
        effects.spriteEffect->SetTechnique("LitSprite");
    } else if (seen) {
        DrawQuadVertices(4, false);
    }
}

// Binds the quad index buffer, vertex stream 0 and declaration; DrawQuadVertices draws from
// whatever these bindings are.
void Renderer::BindQuadBuffers()
{
    device->SetIndices(buffers.quadIndexBuffer);
    device->SetStreamSource(0, buffers.quadVertexBuffer, 0, sizeof(QuadVertex));
    device->SetVertexDeclaration(buffers.quadDeclaration);
}

// count is a vertex count starting at vertex 0; count / 2 triangles are drawn, so 4 vertices give
// 2 triangles, and whole quads need a multiple of 4.
void Renderer::DrawQuadVertices(unsigned count, bool throughEffect)
{
    // Without the effect, or when not asked for it, the draw uses the fixed-function state alone.
    if (!throughEffect || effects.spriteEffect == nullptr) {
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, count, 0, count / 2);
        return;
    }
    unsigned passes = 0;
    // Every pass of the effect draws the same vertices again.
    effects.spriteEffect->Begin(&passes, 0);
    for (unsigned pass = 0; pass < passes; ++pass) {
        effects.spriteEffect->BeginPass(pass);
        device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, count, 0, count / 2);
        effects.spriteEffect->EndPass();
    }
    effects.spriteEffect->End();
}

// Blending is turned off only when hidden fill is being left out and the device reports that
// blending keeps opaque pixels. The saved state is put back afterwards, so the caller's blending
// is unchanged.
void Renderer::DrawOpaqueQuadVertices(unsigned count, bool throughEffect)
{
    const uint32_t blending = device->GetRenderState(D3DRS_ALPHABLENDENABLE);
    if (leaveOutHiddenFill && device->BlendingKeepsOpaque())
        device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    DrawQuadVertices(count, throughEffect);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, blending);
}

// Maps x from 0 to View::kTextWidth and y from 0 at the top down to View::kHeight. The view and
// world transforms are reset to identity so only the projection applies.
void Renderer::Setup2DProjection()
{
    device->SetViewport({0, 0, gView.backBufferWidth, gView.backBufferHeight, 0.0f, 10.0f});
    D3DXMATRIX matrix;
    D3DXMatrixOrthoOffCenterLH(&matrix, 0, View::kTextWidth, View::kHeight, 0, 10, 0);
    device->SetTransform(D3DTS_PROJECTION, matrix);
    D3DXMatrixIdentity(&matrix);
    device->SetTransform(D3DTS_VIEW, matrix);
    device->SetTransform(D3DTS_WORLD, matrix);
}

// Also resets the world transform, so geometry drawn after this is placed in world coordinates as
// given.
void Renderer::SetViewLookAt(const D3DXVECTOR3& eye, const D3DXVECTOR3& target, const D3DXVECTOR3& up)
{
    D3DXMATRIX matrix;
    D3DXMatrixLookAtLH(&matrix, &eye, &target, &up);
    device->SetTransform(D3DTS_VIEW, matrix);
    D3DXMatrixIdentity(&matrix);
    device->SetTransform(D3DTS_WORLD, matrix);
}
