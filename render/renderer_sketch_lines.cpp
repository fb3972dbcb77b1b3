// The queue of line segments and the frame's pass that draws them as textured bands.
#include "app/view.h"
#include "render/quad_batch.h"
#include "render/renderer.h"
#include "render/texture_layout.h"
#include "render/vertex_colour.h"

void Renderer::AddSketchLine(float x1, float y1, float x2, float y2, int textureRow, uint32_t colour)
{
    queues.sketchLines.push_back({textureRow, colour, x1, y1, 0, x2, y2, 0});
}

void Renderer::AddScreenLine(float x1, float y1, float x2, float y2)
{
    queues.sketchLines.push_back({0, 0xFF000000, gView.ScreenToWorldX(x1), gView.ScreenToWorldY(y1), 1,
                                  gView.ScreenToWorldX(x2), gView.ScreenToWorldY(y2), 0});
}

bool Renderer::DrawSketchLines()
{
    QuadBatch batch(buffers.quadVertexBuffer, [this](unsigned count) { DrawQuadVertices(count, false); });
    if (!batch.Begin())
        return false;
    device->SetTexture(0, textures.LineTex);
    const float cornerU[4] = {0, 1, 1, 0};
    const float cornerV[4] = {0, 0, 1, 1};
    // The queue empties only once every line is in: a pass cut short keeps them all.
    for (const SketchLine& line : queues.sketchLines) {
        D3DXVECTOR3 d = {line.x2 - line.x1, line.y2 - line.y1, line.z2 - line.z1};
        D3DXVec3Normalize(&d, &d);
        // A band 4 pixels wide centred on the segment.
        const float px = -d.y * 2, py = d.x * 2;
        const float cornerX[4] = {line.x1 - px, line.x2 - px, line.x2 + px, line.x1 + px};
        const float cornerY[4] = {line.y1 - py, line.y2 - py, line.y2 + py, line.y1 + py};
        // A world line (start z 0) is 0xAABBGGRR and fades with the menu.
        D3DCOLOR colour = line.colour;
        if (line.z1 == 0.0f)
            colour =
                VertexColour(line.colour, static_cast<uint32_t>((line.colour >> 24) * (1.0f - controls.menuAlpha)));
        QuadVertex* vertices = batch.Quad();
        for (int j = 0; j < 4; ++j)
            vertices[j] = {{cornerX[j], cornerY[j], line.z1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, cornerU[j],
                           (static_cast<float>(line.textureRow) + cornerV[j]) / TextureLayout::kLineRows, colour};
        if (!batch.EndQuad())
            return false;
    }
    queues.sketchLines.clear();
    batch.End();
    return true;
}
