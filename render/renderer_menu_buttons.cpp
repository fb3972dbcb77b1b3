// The open menu's buttons: a Button picture with its normal or hovered face, or else a
// panel cut from the block texture in the button's colour, with a border.
#include "app/view.h"
#include "render/menu_drawing.h"
#include "render/quad_batch.h"
#include "render/renderer.h"
#include "render/texture_layout.h"
#include "render/vertex_colour.h"

namespace {

// Where the faces lie in a Button picture: (u, v, width, height).
constexpr float kNormalFace[4] = {0, 0.010752678f, 1, 0.32258067f};
constexpr float kHoveredFace[4] = {0, 0.34482756f, 1, 0.32258067f};
// A hovered panel is lit as a hovered block is: half-transparent white over it.
constexpr D3DCOLOR kHoverHighlight = 0x7FFFFFFF;

}  // namespace

void Renderer::DrawMenuButtons()
{
    const std::vector<MenuButtonFace> buttons = gMenuDrawing->ButtonFaces();
    QuadBatch panels(buffers.quadVertexBuffer, [this](unsigned count) { DrawQuadVertices(count, false); });
    if (!panels.Begin())
        return;
    device->SetTexture(0, textures.BlockAlbedoTex);
    const float cornerV[4] = {0, 0, 1, 1};
    for (const MenuButtonFace& button : buttons) {
        if (HasButtonTexture(static_cast<unsigned>(button.icon)))
            continue;
        const float x = static_cast<float>(static_cast<unsigned>(button.x));
        const float y = static_cast<float>(static_cast<unsigned>(button.y));
        const float w = static_cast<float>(static_cast<unsigned>(button.w));
        const float h = static_cast<float>(static_cast<unsigned>(button.h));
        // Screen units to world pixels: the menu stays where the view is.
        const float left = gView.ScreenToWorldX(x), top = gView.ScreenToWorldY(y);
        const float cornerX[4] = {left, left + w, left + w, left};
        const float cornerY[4] = {top, top, top + h, top + h};
        QuadVertex quad[4];
        for (int j = 0; j < 4; ++j)
            quad[j] = {{cornerX[j], cornerY[j], 0.5f}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
                       cornerX[j] / TextureLayout::kBlockPixelsPerU, cornerV[j] / TextureLayout::kBlockRows,
                       VertexColour(button.colour, 0xFF)};
        std::copy(quad, quad + 4, panels.Quad());
        if (!panels.EndQuad())
            return;
        if (button.hovered) {
            for (QuadVertex& vertex : quad)
                vertex.colour = kHoverHighlight;
            std::copy(quad, quad + 4, panels.Quad());
            if (!panels.EndQuad())
                return;
        }
        // Queued after this frame's line pass: the border shows from the next frame on.
        AddScreenLine(x, y, x + w, y);
        AddScreenLine(x, y, x, y + h);
        AddScreenLine(x, y + h, x + w, y + h);
        AddScreenLine(x + w, y, x + w, y + h);
    }
    panels.End();

    for (const MenuButtonFace& button : buttons) {
        if (!HasButtonTexture(static_cast<unsigned>(button.icon)))
            continue;
        DrawQuad(gView.ScreenToWorldX(static_cast<float>(button.x)), gView.ScreenToWorldY(static_cast<float>(button.y)),
                 1.0f, textures.buttonTextures[button.icon], static_cast<float>(button.w), static_cast<float>(button.h),
                 button.hovered ? kHoveredFace : kNormalFace);
    }
}
