// The end of every frame: the deferred lighting and post passes of post.fx
// (render/post_passes.h) while the G-buffer is in use, the G-buffer view, Present, and
// the targets of the next frame.
#include <vector>

#include "app/log.h"
#include "app/view.h"
#include "platform/gfx/effect.h"
#include "render/quad_vertex.h"
#include "render/post_passes.h"
#include "render/renderer.h"

namespace {

const D3DXVECTOR3 kFixedLight = {2600.0f, 0.0f, 1000.0f};
constexpr float kMouseLightHeight = 320.0f;

constexpr D3DCOLOR kBlack = 0xFF000000;
constexpr D3DCOLOR kFrameClear = 0xFFD3E6A8;
constexpr D3DCOLOR kAlbedoFill = 0xFF4B96DB;
constexpr D3DCOLOR kNormalFill = 0xFF7F7F00;

// A channel of the surface fill: the float x 255, truncated, its low 8 bits kept.
uint32_t FillChannel(float value)
{
    return static_cast<uint32_t>(static_cast<int>(value * 255.0f)) & 0xFF;
}

}  // namespace

void Renderer::EndFrame()
{
    const bool lit = gView.lightingOn && effects.mrtUsable;
    if (lit)
        DrawLighting();

    device->SetRenderTarget(0, targets.backBufferSurface);
    for (int target = 1; target < GfxDevice::kMaxRenderTargets; ++target)
        device->SetRenderTarget(target, nullptr);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    // The clear put off at the last Present: the lighting's picture covers it, else the
    // frame shows the plain clear colour.
    if (spared.backBufferClear && !lit)
        device->Clear(D3DCLEAR_TARGET, kFrameClear, 1.0f, 0);
    spared.backBufferClear = false;
    device->Present();
    // While the G-buffer is bound nothing draws into the back buffer, so its clear can
    // wait for the next Present.
    const bool gBufferNext = effects.mrtUsable && gView.lightingOn;
    const bool putOff = leaveOutHiddenFill && gBufferNext;
    device->Clear(putOff ? D3DCLEAR_ZBUFFER : D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kFrameClear, 1.0f, 0);
    if (gBufferNext)
        BindGBuffer();
    spared.backBufferClear = putOff && effects.mrtUsable;
    if (putOff && !effects.mrtUsable)  // the G-buffer could not be bound: the back buffer is drawn into
        device->Clear(D3DCLEAR_TARGET, kFrameClear, 1.0f, 0);
}

void Renderer::SetTargets(GfxSurface* first, GfxSurface* second)
{
    device->SetRenderTarget(0, first);
    device->SetRenderTarget(1, second);
    device->SetRenderTarget(2, nullptr);
    device->SetRenderTarget(3, nullptr);
}

void Renderer::DrawLighting()
{
    device->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
    device->BeginScene();
    const uint32_t fillMode = device->GetRenderState(D3DRS_FILLMODE);
    device->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);

    const PostSurfaces surfaces = {{
        {targets.MRT2Specular->GetSurfaceLevel(0), targets.MRT2Diffuse->GetSurfaceLevel(0)},
        {targets.pp1->GetSurfaceLevel(0), nullptr},
        {targets.pp2->GetSurfaceLevel(0), nullptr},
        {targets.backBufferSurface, nullptr},
    }};
    SetLightConstants();
    // Each pass's lights by PostLight: a pass without one draws once; the light at the
    // cursor is in world pixels.
    const std::vector<D3DXVECTOR3> lightsOf[] = {
        {D3DXVECTOR3{}},
        {D3DXVECTOR3{gView.CursorWorldX(), gView.CursorWorldY(), kMouseLightHeight}},
        {kFixedLight},
    };

    bool drawnInto[static_cast<unsigned>(PostTarget::kCount)] = {};
    unsigned passes = 0;  // kPostPassCount: LoadEffects takes no other post effect
    effects.postEffect->Begin(&passes, 0);
    for (unsigned i = 0; i < kPostPassCount; ++i) {
        const PostPass& pass = kPostPasses[i];
        bool& drawn = drawnInto[static_cast<unsigned>(pass.target)];
        for (const D3DXVECTOR3& light : lightsOf[static_cast<unsigned>(pass.light)]) {
            TargetPostPass(i, surfaces, light, !drawn);
            DrawPostPass(i, leaveOutHiddenFill && !drawn && AddsOntoBlack(pass));
            drawn = true;
        }
    }
    effects.postEffect->End();
    // As the last pass leaves it when it adds: the G-buffer view blends over the picture.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);

    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    SetTargets(targets.backBufferSurface, nullptr);
    if (effects.postUsable && controls.bufferViewMode != 0)
        DrawBufferView();

    device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    device->SetRenderState(D3DRS_FILLMODE, fillMode);
    device->EndScene();
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
    device->SetRenderState(D3DRS_ZENABLE, 1);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
}

void Renderer::SetLightConstants()
{
    effects.postEffect->SetTechnique("DifferedShade");
    const D3DXVECTOR3 viewDirection = {0, 0, 1};
    D3DXVECTOR3 lightDirection = {1, -1, 0};
    D3DXVec3Normalize(&lightDirection, &lightDirection);
    const float lightColour[4] = {1, 1, 1, 1};
    effects.postEffect->SetValue("g_ViewDir", &viewDirection, sizeof viewDirection);
    effects.postEffect->SetValue("g_LightDir", &lightDirection, sizeof lightDirection);
    effects.postEffect->SetValue("g_LightColor", lightColour, sizeof lightColour);
}

void Renderer::TargetPostPass(unsigned pass, const PostSurfaces& surfaces, const D3DXVECTOR3& light, bool first)
{
    const PostPass& row = kPostPasses[pass];
    device->SetDepthStencilSurface(targets.ownDepthSurface);
    if (row.light != PostLight::kNone) {
        // Pixels from the view's top-left corner.
        const D3DXVECTOR3 position = {light.x - gView.cameraX, light.y - gView.cameraY, light.z};
        effects.postEffect->SetValue("g_LightPos", &position, sizeof position);
    }
    GfxSurface* const* target = surfaces.of[static_cast<unsigned>(row.target)];
    SetTargets(target[0], target[1]);
    if (first)
        ClearPostTarget(row);
}

void Renderer::ClearPostTarget(const PostPass& pass)
{
    // No depth test reads the own depth surface before the clear after Present, so a
    // clear the pass covers leaves no trace and is spared.
    if (!leaveOutHiddenFill || !CoversTheClear(pass))
        device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, pass.clear, 0.0f, 0);
}

void Renderer::DrawPostPass(unsigned pass, bool ontoBlack)
{
    effects.postEffect->BeginPass(pass);
    // Set after the pass begins, over whatever the pass sets. Added to black the colour
    // is the pass's own, and every pass writes alpha 1, so those write unblended.
    if (kPostPasses[pass].adds) {
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    }
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, kPostPasses[pass].adds && !ontoBlack ? 1 : 0);
    device->SetRenderState(D3DRS_ZENABLE, 0);
    device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    device->SetStreamSource(0, buffers.screenVertexBuffer, 0, sizeof(ScreenVertex));
    device->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    // The first of the buffer's two quads: the one sampled at texel centres.
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    effects.postEffect->EndPass();
}

void Renderer::DrawBufferView()
{
    // Quarters of the screen: half the view's width by half its height.
    const float h = static_cast<float>(gView.ViewWidth()) * 0.5f;
    const struct {
        int mode;
        float x, y;
        GfxTexture* texture;
    } quarters[] = {
        {1, 0, 0, targets.MRTAlbedo},    {1, h, 0, targets.MRTDepth},    {1, 0, 384, targets.MRTNormal},
        {1, h, 384, targets.MRTSurface}, {2, h, 0, targets.MRT2Diffuse}, {2, h, 384, targets.MRT2Specular},
    };
    for (const auto& quarter : quarters)
        if (quarter.mode == controls.bufferViewMode)
            DrawQuad(gView.cameraX + quarter.x, gView.cameraY + quarter.y, 1.0f, quarter.texture, h, 384, nullptr);
}

void Renderer::FillGBufferUnlessCovered()
{
    if (!spared.gBufferFillsDue)
        return;
    spared.gBufferFillsDue = false;
    // Opaque sky over the whole view, written into all four targets through the sprite
    // effect, leaves nothing of the fills.
    if (effects.mrtUsable && gView.lightingOn && CoversTheViewOpaquely(textures.backgroundTiles1))
        return;
    for (const Spared::Fill& fill : spared.gBufferFills)
        device->ColorFill(fill.surface, fill.colour);
}

void Renderer::BindGBuffer()
{
    const uint32_t surfaceFill = kBlack | FillChannel(controls.surfaceClear[0]) << 16 |
                                 FillChannel(controls.surfaceClear[1]) << 8 | FillChannel(controls.surfaceClear[2]);
    const struct {
        GfxTexture* texture;
        D3DCOLOR fill;
    } gBuffer[] = {
        {targets.MRTAlbedo, kAlbedoFill},
        {targets.MRTNormal, kNormalFill},
        {targets.MRTDepth, kBlack},
        {targets.MRTSurface, surfaceFill},
    };
    GfxSurface* surfaces[4];
    bool complete = true;
    for (int i = 0; i < 4; ++i) {
        surfaces[i] = gBuffer[i].texture != nullptr ? gBuffer[i].texture->GetSurfaceLevel(0) : nullptr;
        if (surfaces[i] == nullptr) {
            gLog.Print(Log::kFile, "Error Setting MRT");
            complete = false;
        }
    }
    // Without all four targets the frame would draw into nothing: it goes on into the
    // back buffer, unlit, from now on.
    if (!complete) {
        effects.mrtUsable = false;
        return;
    }
    // Spared, the fills wait for the next frame's first draw, which may cover them all.
    spared.gBufferFillsDue = leaveOutHiddenFill;
    for (int i = 0; i < 4; ++i) {
        if (leaveOutHiddenFill)
            spared.gBufferFills[i] = {surfaces[i], gBuffer[i].fill};
        else
            device->ColorFill(surfaces[i], gBuffer[i].fill);
        device->SetRenderTarget(i, surfaces[i]);
        if (i == 0)
            device->SetDepthStencilSurface(targets.deviceDepthSurface);
    }
    for (D3DRENDERSTATETYPE mask :
         {D3DRS_COLORWRITEENABLE, D3DRS_COLORWRITEENABLE1, D3DRS_COLORWRITEENABLE2, D3DRS_COLORWRITEENABLE3})
        device->SetRenderState(mask, 15);
    device->Clear(D3DCLEAR_ZBUFFER, kFrameClear, 1.0f, 0);
}
