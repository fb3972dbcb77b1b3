// One whole frame, in the design's order. Steps whose subsystems are still to come are
// named where they join.
#include "app/timer.h"
#include "game/game_state.h"
#include "platform/gfx/effect.h"
#include "render/quad_vertex.h"
#include "render/renderer.h"
#include "world/physics.h"
#include "world/structure.h"

void Renderer::Render()
{
    // The camera's per-frame update (Camera::Update) joins here, first.

    // World transforms: one orthographic view that follows the camera, y down.
    D3DXMATRIX projection;
    D3DXMatrixOrthoOffCenterLH(&projection, cameraX, cameraX + aspect * 768.0f, cameraY + 768.0f, cameraY, 10, 0);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    device->SetTransform(D3DTS_PROJECTION, projection);
    device->SetTransform(D3DTS_VIEW, identity);
    device->SetTransform(D3DTS_WORLD, identity);
    // Blocks always draw through the sprite effect, so it gets the view every frame.
    if (spriteEffect != nullptr) {
        D3DXMATRIX view, viewProjection;
        device->GetTransform(D3DTS_VIEW, &view);
        device->GetTransform(D3DTS_PROJECTION, &projection);
        D3DXMatrixMultiply(&viewProjection, &view, &projection);
        spriteEffect->SetMatrix("g_mViewProj", viewProjection);
    }

    for (Structure* structure : gGameState.structures)
        structure->Draw();

    device->BeginScene();
    DrawParallaxBackground();
    // Scene layer 0 queues its nodes here (Node::Draw of layer root 0).

    device->SetIndices(quadIndexBuffer);
    device->SetStreamSource(0, quadVertexBuffer, 0, sizeof(QuadVertex));
    device->SetVertexDeclaration(quadDeclaration);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_ANISOTROPIC);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_ANISOTROPIC);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_ANISOTROPIC);

    // The tutorial windows join here, with the menu.
    DrawBlocks();
    if (!DrawSketchLines() || !DrawHero())
        return;
    // The drifting comet (Comet::Draw, when the game state's comet is set) and the
    // particles (DrawParticles) join here.

    // The full-screen background quad: its bottom edge is the view's; invisible until
    // the victory fade raises its alpha.
    const int view = ViewWidth();
    DrawQuad(cameraX, cameraY - static_cast<float>(view - 768), backgroundAlpha, BackgroundTex,
             static_cast<float>(view), static_cast<float>(view), nullptr);
    // The menu banner fades in with the menu.
    DrawQuad(cameraX + static_cast<float>(view) * 0.5f - 256.0f, 25.0f, menuAlpha * 1.3333334f, MenuTop, 512, 512,
             nullptr);

    // The foreground sprite layer (DrawSpriteLayer 0), the menu buttons
    // (DrawMenuButtons) and the menu's texts (Menu::Draw) join here.

    if (gGameState.editorMode)
        DrawEditorText();
    DrawLogOverlay();
    device->EndScene();
    EndFrame();
}

void Renderer::DrawEditorText()
{
    DrawText(10, 10, "FPS:%.2f", static_cast<double>(gTimer.fps));
    DrawText(10, 32, "Blocks:%i", static_cast<int>(gPhysics.blockShapes.size()));
    DrawText(10, 50, "Layer:%d", gGameState.selectedLayer);
}
