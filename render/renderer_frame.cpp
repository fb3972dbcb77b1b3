// One whole frame, in drawing order: the background, the tutorial windows, the blocks,
// the lines, Pip and the particles, then the screen quads, the menu and the text over
// them, all into the G-buffer while it is bound (else the back buffer); EndFrame then
// lights the picture and presents it.
#include "app/timer.h"
#include "app/view.h"
#include "game/camera.h"
#include "game/game_state.h"
#include "game/menu_link.h"
#include "render/menu_drawing.h"
#include "platform/gfx/effect.h"
#include "render/quad_batch.h"
#include "render/quad_vertex.h"
#include "render/renderer.h"
#include "render/texture_layout.h"
#include "world/physics.h"
#include "world/structure.h"

void Renderer::Render()
{
    gCamera.Update();

    SetWorldTransforms();

    const int64_t now = Timer::Now();
    for (Structure* structure : gGameState.structures)
        structure->Draw(now);

    device->BeginScene();
    DrawParallaxBackground();

    BindQuadBuffers();
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_ANISOTROPIC);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_ANISOTROPIC);

    if (!DrawTutorialWindows())
        return;
    DrawBlocks();
    if (!DrawSketchLines() || !DrawHero())
        return;
    // A comet would draw here, but no game path sets the game state's comet.
    DrawParticles();

    DrawScreenQuads();

    DrawSpriteLayer(0);
    DrawMenuButtons();
    gMenuDrawing->Draw();

    if (gGameState.editorMode)
        DrawEditorText();
    DrawLogOverlay();
    device->EndScene();
    EndFrame();
}

void Renderer::SetWorldTransforms()
{
    // y down.
    D3DXMATRIX projection;
    D3DXMatrixOrthoOffCenterLH(&projection, gView.cameraX, gView.cameraX + gView.aspect * View::kHeight,
                               gView.cameraY + View::kHeight, gView.cameraY, 10, 0);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device->SetTransform(D3DTS_PROJECTION, projection);
    device->SetTransform(D3DTS_VIEW, identity);
    device->SetTransform(D3DTS_WORLD, identity);
    // Blocks and scene sprites always draw through the sprite effect, so it gets the view
    // every frame, lit or not: with the view of the last lit frame they would stay where
    // that frame's camera saw them.
    if (effects.spriteEffect != nullptr) {
        D3DXMATRIX view, viewProjection;
        device->GetTransform(D3DTS_VIEW, &view);
        device->GetTransform(D3DTS_PROJECTION, &projection);
        D3DXMatrixMultiply(&viewProjection, &view, &projection);
        effects.spriteEffect->SetMatrix("g_mViewProj", viewProjection);
    }
}

void Renderer::DrawScreenQuads()
{
    // The full-screen background quad: its bottom edge is the view's; invisible until
    // the victory fade raises its alpha.
    const int view = gView.ViewWidth();
    DrawQuad(gView.cameraX, gView.cameraY - (static_cast<float>(view) - View::kHeight), gView.backgroundAlpha,
             textures.BackgroundTex, static_cast<float>(view), static_cast<float>(view), nullptr);
    // The menu banner fades in with the menu.
    DrawQuad(gView.cameraX + static_cast<float>(view) * 0.5f - 256.0f, 25.0f, controls.menuAlpha * 1.3333334f,
             textures.MenuTop, 512, 512, nullptr);
}

void Renderer::DrawEditorText()
{
    DrawText(10, 10, "FPS:%.2f", static_cast<double>(gTimer.fps));
    DrawText(10, 32, "Blocks:%i", static_cast<int>(gPhysics.blockShapes.size()));
    DrawText(10, 50, "Layer:%d", gGameState.selectedLayer);
}

bool Renderer::DrawTutorialWindows()
{
    if (gMenuLink->IsVisible() || gGameState.victory)
        return true;
    // Windows with a picture are one quad each; the others are panels cut from row 1 of
    // the block texture, batched.
    QuadBatch panels(buffers.quadVertexBuffer, [this](unsigned count) { DrawQuadVertices(count, false); });
    bool panelsStarted = false;
    const float cornerV[4] = {0, 0, 1, 1};
    for (const TutorialWindow& window : gMenuLink->TutorialWindows()) {
        const float x = static_cast<float>(window.x), y = static_cast<float>(window.y);
        const float w = static_cast<float>(window.w), h = static_cast<float>(window.h);
        if (static_cast<unsigned>(window.icon) < textures.tutorialWindowTextures.size()) {
            DrawQuad(x, y, window.alpha, textures.tutorialWindowTextures[window.icon], w, h, nullptr);
            continue;
        }
        if (!panelsStarted) {
            device->SetTexture(0, textures.BlockAlbedoTex);
            if (!panels.Begin())
                return false;
            panelsStarted = true;
        }
        const float cornerX[4] = {x, x + w, x + w, x};
        const float cornerY[4] = {y, y, y + h, y + h};
        const D3DCOLOR colour = static_cast<D3DCOLOR>(static_cast<int>(window.alpha * 127.5f)) << 24 | 0xFFFFFF;
        QuadVertex* vertices = panels.Quad();
        for (int j = 0; j < 4; ++j)
            vertices[j] = {{cornerX[j], cornerY[j], 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
                           cornerX[j] / TextureLayout::kBlockPixelsPerU,
                           (1.0f + cornerV[j]) / TextureLayout::kBlockRows, colour};
        if (!panels.EndQuad())
            return false;
    }
    if (!panelsStarted)
        return true;
    panels.End();
    // Border and text over the panels, so the text stays black under the panels' white.
    for (const TutorialWindow& window : gMenuLink->TutorialWindows())
        if (static_cast<unsigned>(window.icon) >= textures.tutorialWindowTextures.size())
            window.Draw();
    return true;
}
