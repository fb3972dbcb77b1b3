// The parallax background: four tile sets behind the world, each paired with a scene
// layer that moves with it.
#include "app/log.h"
#include "app/view.h"
#include "game/game_state.h"
#include "platform/gfx/effect.h"
#include "render/parallax.h"
#include "render/quad_vertex.h"
#include "render/renderer.h"

namespace {

struct ParallaxRow {
    std::vector<MRTTexture> Renderer::Textures::*tiles;
    bool drawn;  // set 2 only moves its scene layer
    float depthMin;
    int layer;   // the scene layer that moves with the set
};

const ParallaxRow kParallaxRows[] = {
    {&Renderer::Textures::backgroundTiles1, true, 0.0f, 4},
    {&Renderer::Textures::backgroundTiles2, false, 0.0f, 3},
    {&Renderer::Textures::backgroundTiles3, true, 0.4f, 2},
    {&Renderer::Textures::backgroundTiles4, true, 0.6f, 1},
};

constexpr int kTilesDrawn = 3;
constexpr float kTileSide = 1024.0f;
constexpr float kTileTop = -256.0f;
// The texture's inset: half a texel of a 1024 tile.
constexpr float kTileInset = 0.00048828125f;

// A column of the view in world pixels.
float WorldPerColumn()
{
    return static_cast<float>(gView.ViewWidth()) / static_cast<float>(gView.backBufferWidth);
}

// Whether a tile at x lies wholly beside the view, by more than a column: it covers no pixel.
bool BesideTheView(float x)
{
    const float margin = WorldPerColumn();
    return x > gView.cameraX + static_cast<float>(gView.ViewWidth()) + margin || x + kTileSide < gView.cameraX - margin;
}

}  // namespace

void Renderer::DrawParallaxBackground()
{
    FillGBufferUnlessCovered();
    for (const ParallaxRow& row : kParallaxRows) {
        const std::vector<MRTTexture>& tiles = textures.*row.tiles;
        // A set without tiles draws none and leaves its layer where the level has it.
        const ParallaxPlacement place =
            tiles.empty() ? ParallaxPlacement{0, 0.0f} : PlaceTileSet(tiles.size(), gView.cameraX, gView.cameraMaxX);
        // The layer's root carries the whole tree by the set's offset; the walk only
        // files sprites, drawn over the tiles below.
        Node& root = *gGameState.layerRoots[row.layer];
        root.sprite.SetX(place.offset);
        root.Draw(*this, false);
        if (row.drawn && !tiles.empty()) {
            for (int i = place.firstTile; i < place.firstTile + kTilesDrawn; ++i)
                DrawBackgroundTile(static_cast<float>(i) * 1024.0f + place.offset, tiles[i % tiles.size()],
                                   row.depthMin);
        }
        DrawSpriteLayer(row.layer);
    }
    // The foreground layer moves with the level; it is drawn last of the world.
    gGameState.layerRoots[0]->Draw(*this, false);
}

void Renderer::DrawBackgroundTile(float x, const MRTTexture& set, float depthMin)
{
    device->SetTexture(0, set.albedo);
    if (effects.spriteEffect != nullptr) {
        effects.spriteEffect->SetTexture("albedo", set.albedo);
        if (set.lit) {
            effects.spriteEffect->SetTexture("depth", set.depth);
            effects.spriteEffect->SetTexture("normal", set.normal);
        } else {
            effects.spriteEffect->SetTechnique("UnlitSprite");
        }
        effects.spriteEffect->SetFloat("depthRange", 0.2f);
        effects.spriteEffect->SetFloat("depthMin", depthMin);
    }
    BindQuadBuffers();
    void* locked = nullptr;
    if (!buffers.quadVertexBuffer->Lock(&locked, D3DLOCK_DISCARD)) {
        gLog.Print(Log::kFile, "ERROR, could not lock quadVertexBuffer, had to quit rendering");
        return;
    }
    // 1024 x 1024 from world y -256, the texture inset.
    const float e = kTileInset;
    const float cornerX[4] = {0, kTileSide, kTileSide, 0};
    const float cornerY[4] = {0, 0, kTileSide, kTileSide};
    const float u[4] = {e, 1 - e, 1 - e, e};
    const float v[4] = {e, e, 1 - e, 1 - e};
    QuadVertex* vertices = static_cast<QuadVertex*>(locked);
    for (int j = 0; j < 4; ++j)
        vertices[j] = {{x + cornerX[j], kTileTop + cornerY[j], 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, u[j], v[j], 0xFFFFFFFF};
    buffers.quadVertexBuffer->Unlock();
    DrawTileRows(x, set.albedoAlpha, effects.mrtUsable && gView.lightingOn);
    if (!set.lit && effects.spriteEffect != nullptr)
        effects.spriteEffect->SetTechnique("LitSprite");
}

void Renderer::DrawTileRows(float x, const AlphaRows& alpha, bool throughEffect)
{
    if (!leaveOutHiddenFill || alpha.lowest.empty()) {
        DrawQuadVertices(4, throughEffect);
        return;
    }
    if (BesideTheView(x))
        return;
    const std::vector<RowRun> runs = TileRunsOnScreen(alpha);
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, 1);
    for (const RowRun& run : runs) {
        if (run.fill == RowFill::kHidden)
            continue;
        device->SetScissorRect({0, run.top, gView.backBufferWidth, run.bottom});
        if (run.fill == RowFill::kOpaque)
            DrawOpaqueQuadVertices(4, throughEffect);
        else
            DrawQuadVertices(4, throughEffect);
    }
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, 0);
}

std::vector<RowRun> Renderer::TileRunsOnScreen(const AlphaRows& alpha) const
{
    int hiddenUpTo = -1;
    while (hiddenUpTo < 255 && device->AlphaTestDiscardsUpTo(static_cast<uint32_t>(hiddenUpTo + 1)))
        ++hiddenUpTo;
    const TileSpan tile = {kTileTop, kTileTop + kTileSide, kTileInset, 1.0f - kTileInset};
    const ScreenRows screen = {gView.backBufferHeight, gView.cameraY,
                               View::kHeight / static_cast<float>(gView.backBufferHeight)};
    return TileRowRuns(alpha, tile, screen, hiddenUpTo, device->BlendingKeepsOpaque());
}

bool Renderer::CoversTheViewOpaquely(const std::vector<MRTTexture>& tiles) const
{
    if (tiles.empty())
        return false;
    const ParallaxPlacement place = PlaceTileSet(tiles.size(), gView.cameraX, gView.cameraMaxX);
    const float left = static_cast<float>(place.firstTile) * kTileSide + place.offset;
    // The first column's pixel centres lie on the view's left edge, and a quad's left edge
    // takes the pixels it passes through; on the right a column's margin.
    if (left > gView.cameraX ||
        left + kTilesDrawn * kTileSide < gView.cameraX + static_cast<float>(gView.ViewWidth()) + WorldPerColumn())
        return false;
    for (int i = place.firstTile; i < place.firstTile + kTilesDrawn; ++i) {
        if (BesideTheView(static_cast<float>(i) * kTileSide + place.offset))
            continue;
        const std::vector<RowRun> runs = TileRunsOnScreen(tiles[i % tiles.size()].albedoAlpha);
        if (runs.size() != 1 || runs.front().fill != RowFill::kOpaque)
            return false;
    }
    return true;
}
