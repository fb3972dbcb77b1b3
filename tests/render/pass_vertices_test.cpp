#include <gtest/gtest.h>

#include "app/view.h"
#include "platform/gfx/effect.h"
#include "renderer_fixture.h"
#include "tests/support/world_fixture.h"
#include "world/block_colours.h"

namespace {

using namespace BlockColour;
using testworld::AddRectBlock;

// The vertices each pass of the frame hands to the device, read from the game
// renderer's recorded draws (1024 x 768 preset, no post effect, so the plain passes
// draw without the sprite effect).
class PassVerticesTest : public testworld::WorldTest {
protected:
    static void SetUpTestSuite() { StartGameRenderer(); }

    void ResetState() override
    {
        gMenu.windows.clear();
        gRenderer.leaveOutHiddenFill = true;
        WorldTest::ResetState();
        gRenderer.device->MakeCurrent();
        gRenderer.BindQuadBuffers();  // as the frame does before its passes
    }

    // The vertices of a pass that must issue exactly one draw.
    template <typename Pass>
    static std::vector<QuadVertex> OneDraw(Pass pass)
    {
        const std::vector<GfxDevice::DrawRecord> draws = RecordedDraws(pass);
        EXPECT_EQ(draws.size(), 1u);
        return draws.empty() ? std::vector<QuadVertex>() : QuadVerticesOf(draws[0]);
    }
};

TEST_F(PassVerticesTest, BlockQuadsTakeColourAlphaAndRowFromTheBlock)
{
    const struct {
        const char* name;
        int kind;
        float tint, menuAlpha;
        std::vector<uint32_t> quadColours;
        int row;
    } cases[] = {
        {"normal", BlockKind::kNormal, 1.0f, 0.0f, {0xFF4B974A}, 3},
        {"ghost", BlockKind::kGhost, 0.5f, 0.0f, {0x3F4B974A}, 3},
        {"ghost under a menu", BlockKind::kGhost, 0.5f, 0.75f, {0x0F4B974A}, 3},
        {"hovered", BlockKind::kNormal, 1.5f, 0.0f, {0xFF4B974A, 0x7FFFFFFF}, 3},
        {"stone", BlockKind::kStone, 1.5f, 0.0f, {0xFF6C6E6D}, 7},
        {"goal", BlockKind::kGoal, 1.0f, 0.0f, {0xFFFFFFFF}, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetState();
        gRenderer.leaveOutHiddenFill = false;  // one batch, opaque quads or not
        // Green, whatever the kind: stone and goal show their own colours.
        Block* block = AddRectBlock(400, 300, 4, 1, kGreen, c.kind);
        block->tint = c.tint;
        block->textureFrame = 3;
        gRenderer.controls.menuAlpha = c.menuAlpha;
        const std::vector<QuadVertex> vertices = OneDraw([] { gRenderer.DrawBlocks(); });
        ASSERT_EQ(vertices.size(), 4 * c.quadColours.size());
        for (size_t i = 0; i < vertices.size(); ++i) {
            const QuadVertex& vertex = vertices[i];
            EXPECT_EQ(vertex.colour, c.quadColours[i / 4]) << "vertex " << i;
            // Every quad lies on the block, its row of the texture, u 1 per 240 px.
            const int corner = static_cast<int>(i % 4);
            EXPECT_FLOAT_EQ(vertex.position.x, corner == 1 || corner == 2 ? 520.0f : 400.0f);
            EXPECT_FLOAT_EQ(vertex.position.y, corner >= 2 ? 336.0f : 300.0f);
            EXPECT_FLOAT_EQ(vertex.u, corner == 1 || corner == 2 ? 0.5f : 0.0f);
            EXPECT_FLOAT_EQ(vertex.v, (c.row + (corner >= 2 ? 1 : 0)) * 0.125f);
        }
    }
}

TEST_F(PassVerticesTest, ARotatedBlockTurnsItsQuadAndTangentFrame)
{
    AddRectBlock(400, 300, 4, 1, kBlue, BlockKind::kNormal, 3.14159265f / 2);
    const std::vector<QuadVertex> vertices = OneDraw([] { gRenderer.DrawBlocks(); });
    ASSERT_EQ(vertices.size(), 4u);
    // The block's x axis now points down the screen.
    EXPECT_NEAR(vertices[1].position.x - vertices[0].position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(vertices[1].position.y - vertices[0].position.y, 120.0f, 1e-3f);
    EXPECT_NEAR(vertices[0].tangent.x, 0.0f, 1e-6f);
    EXPECT_NEAR(vertices[0].tangent.y, 1.0f, 1e-6f);
    EXPECT_NEAR(vertices[0].binormal.x, -1.0f, 1e-6f);
    EXPECT_NEAR(vertices[0].binormal.y, 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(vertices[1].u, 0.5f);
}

TEST_F(PassVerticesTest, ABlockBeyondTheMarginAddsNoVertices)
{
    const struct {
        float x;
        size_t vertices;
    } cases[] = {{1000 - 121, 0}, {1000 - 119, 4}};
    for (const auto& c : cases) {
        ResetState();
        gView.cameraX = 1000;
        AddRectBlock(c.x, 300, 1, 1, kRed, BlockKind::kNormal);
        EXPECT_EQ(OneDraw([] { gRenderer.DrawBlocks(); }).size(), c.vertices) << c.x;
    }
}

TEST_F(PassVerticesTest, AQuadIsWhiteWithItsAlphaAndShiftedHalfAPixel)
{
    const struct {
        float alpha;
        uint32_t colour;
    } cases[] = {{0.5f, 0x7FFFFFFF}, {1.0f, 0xFFFFFFFF}, {0.04f, 0x0AFFFFFF}};
    for (const auto& c : cases) {
        const std::vector<QuadVertex> vertices =
            OneDraw([&] { gRenderer.DrawQuad(100, 50, c.alpha, gRenderer.textures.MenuTop, 512, 256, nullptr); });
        ASSERT_EQ(vertices.size(), 4u);
        for (const QuadVertex& vertex : vertices)
            EXPECT_EQ(vertex.colour, c.colour) << c.alpha;
        EXPECT_EQ(vertices[2].position.x, 612.0f);
        EXPECT_EQ(vertices[2].position.y, 306.0f);
        EXPECT_EQ(vertices[0].position.z, 0.0f);
        EXPECT_FLOAT_EQ(vertices[0].u, -0.5f / 512);
        EXPECT_FLOAT_EQ(vertices[2].v, 1 - 0.5f / 256);
    }
    const float source[] = {0.25f, 0.5f, 0.25f, 0.125f};
    const std::vector<QuadVertex> part =
        OneDraw([&] { gRenderer.DrawQuad(0, 0, 1, gRenderer.textures.MenuTop, 512, 256, source); });
    ASSERT_EQ(part.size(), 4u);
    EXPECT_FLOAT_EQ(part[1].u, 0.5f - 0.5f / 512);
    EXPECT_FLOAT_EQ(part[2].v, 0.625f - 0.5f / 256);
    EXPECT_FLOAT_EQ(part[3].u, 0.25f - 0.5f / 512);
}

// Below the alpha test's reference (9) a quad would show nothing: it is not drawn.
TEST_F(PassVerticesTest, AQuadTheAlphaTestWouldWhollyDiscardIsNotDrawn)
{
    const struct {
        float alpha;
        bool alphaTest;
        size_t draws;
    } cases[] = {{0.0f, true, 0}, {0.0339f, true, 0}, {0.0353f, true, 1}, {0.0f, false, 1}};
    for (const auto& c : cases) {
        gRenderer.device->SetRenderState(D3DRS_ALPHATESTENABLE, c.alphaTest);
        const auto draws =
            RecordedDraws([&] { gRenderer.DrawQuad(100, 50, c.alpha, gRenderer.textures.MenuTop, 512, 256, nullptr); });
        EXPECT_EQ(draws.size(), c.draws) << c.alpha << (c.alphaTest ? " tested" : " untested");
    }
    gRenderer.device->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
}

TEST_F(PassVerticesTest, SketchLinesAreBandsInTheirRowWorldLinesFadingWithTheMenu)
{
    gRenderer.controls.menuAlpha = 0.5f;
    gRenderer.AddSketchLine(100, 100, 200, 100, 3, 0x80FF0000);  // 0xAABBGGRR: half-opaque blue
    gView.cameraX = 50;
    gRenderer.AddScreenLine(10, 20, 10, 60);
    const std::vector<GfxDevice::DrawRecord> draws = RecordedDraws([] { gRenderer.DrawSketchLines(); });
    EXPECT_TRUE(gRenderer.queues.sketchLines.empty());
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture, gRenderer.textures.LineTex);
    EXPECT_FALSE(draws[0].effect);
    const std::vector<QuadVertex> vertices = QuadVerticesOf(draws[0]);
    ASSERT_EQ(vertices.size(), 8u);

    // A band 4 px wide centred on the segment, in row 3 of the eight.
    const float worldX[4] = {100, 200, 200, 100};
    const float worldY[4] = {98, 98, 102, 102};
    for (int j = 0; j < 4; ++j) {
        EXPECT_FLOAT_EQ(vertices[j].position.x, worldX[j]);
        EXPECT_FLOAT_EQ(vertices[j].position.y, worldY[j]);
        EXPECT_EQ(vertices[j].position.z, 0.0f);
        EXPECT_FLOAT_EQ(vertices[j].u, j == 1 || j == 2 ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(vertices[j].v, (3 + (j >= 2 ? 1 : 0)) / 8.0f);
        EXPECT_EQ(vertices[j].colour, 0x400000FFu);
    }
    // The screen line: placed from the camera, its colour as given, its start's z.
    for (int j = 4; j < 8; ++j) {
        EXPECT_EQ(vertices[j].colour, 0xFF000000u);
        EXPECT_EQ(vertices[j].position.z, 1.0f);
        EXPECT_NEAR(vertices[j].position.x, 60.0f, 2.0f);
    }
    EXPECT_FLOAT_EQ(vertices[4].position.y, 20.0f);
    EXPECT_FLOAT_EQ(vertices[6].position.y, 60.0f);

    // An empty queue still makes its (empty) draw.
    const std::vector<GfxDevice::DrawRecord> empty = RecordedDraws([] { gRenderer.DrawSketchLines(); });
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].vertices, 0u);
}

TEST_F(PassVerticesTest, PipIsOneFrameOfHisSheetMirroredWhenFacingLeft)
{
    HeroBody()->SetTransform(b2Vec2(6.5f, 6.2f), 0.0f);
    Hero* hero = TheHero();
    hero->frame = 6;  // column 2, row 1 of the 4 x 4 sheet
    gRenderer.controls.menuAlpha = 0.25f;
    for (const bool left : {false, true}) {
        SCOPED_TRACE(left ? "facing left" : "facing right");
        hero->facingLeft = left;
        const std::vector<QuadVertex> vertices = OneDraw([] { gRenderer.DrawHero(); });
        ASSERT_EQ(vertices.size(), 4u);
        EXPECT_FLOAT_EQ(vertices[0].position.x, 595.0f);
        EXPECT_FLOAT_EQ(vertices[0].position.y, 555.0f);
        EXPECT_FLOAT_EQ(vertices[2].position.x, 705.0f);
        EXPECT_FLOAT_EQ(vertices[2].position.y, 665.0f);
        EXPECT_EQ(vertices[0].colour, 0xBFFFFFFFu);
        EXPECT_FLOAT_EQ(vertices[0].v, 0.25f);
        EXPECT_FLOAT_EQ(vertices[2].v, 0.5f);
        EXPECT_FLOAT_EQ(vertices[0].u, left ? 0.75f : 0.5f);
        EXPECT_FLOAT_EQ(vertices[1].u, left ? 0.5f : 0.75f);
        EXPECT_EQ(vertices[0].tangent.x, left ? -1.0f : 1.0f);
    }
    gGameState.gameOver = true;
    EXPECT_TRUE(OneDraw([] { gRenderer.DrawHero(); }).empty());
}

TEST_F(PassVerticesTest, ABackgroundTileCoversItsSquareInsetHalfATexel)
{
    ASSERT_FALSE(gRenderer.textures.backgroundTiles1.empty());
    // The whole tile as one draw: spared, the frame splits it by the rows that show, or
    // leaves it out beside the view (HiddenFillTest: the pictures stay the same).
    gRenderer.leaveOutHiddenFill = false;
    MRTTexture unlit = gRenderer.textures.backgroundTiles1[0];
    unlit.lit = false;
    const float e = 0.00048828125f;
    for (const MRTTexture& set : {gRenderer.textures.backgroundTiles1[0], unlit}) {
        const std::vector<QuadVertex> vertices = OneDraw([&] { gRenderer.DrawBackgroundTile(2048, set, 0.4f); });
        ASSERT_EQ(vertices.size(), 4u);
        EXPECT_EQ(vertices[0].position.x, 2048.0f);
        EXPECT_EQ(vertices[0].position.y, -256.0f);
        EXPECT_EQ(vertices[2].position.x, 3072.0f);
        EXPECT_EQ(vertices[2].position.y, 768.0f);
        EXPECT_EQ(vertices[0].u, e);
        EXPECT_EQ(vertices[2].u, 1 - e);
        EXPECT_EQ(vertices[2].v, 0.99951171875f);
        // An unlit set borrows the unlit technique for its tile only.
        EXPECT_EQ(gRenderer.effects.spriteEffect->Technique(), "LitSprite");
    }
}

TEST_F(PassVerticesTest, ParallaxSetsLayThreeTilesFromTheirOffset)
{
    gRenderer.leaveOutHiddenFill = false;  // every tile as one draw, even beside the view
    const auto tileXs = [] {
        std::vector<float> xs;
        for (const GfxDevice::DrawRecord& draw : RecordedDraws([] { gRenderer.DrawParallaxBackground(); }))
            xs.push_back(QuadVerticesOf(draw).at(0).position.x);
        return xs;
    };
    // At x 0 every drawn set (1, 3, 4) starts at 0.
    EXPECT_EQ(tileXs(), (std::vector<float>{0, 1024, 2048, 0, 1024, 2048, 0, 1024, 2048}));

    // A set of one tile draws it three times, carried along by its offset.
    std::vector<MRTTexture> single = {gRenderer.textures.backgroundTiles3[0]};
    single.swap(gRenderer.textures.backgroundTiles3);
    gView.cameraX = 3584;  // half the 4:3 camera range
    const std::vector<GfxDevice::DrawRecord> draws = RecordedDraws([] { gRenderer.DrawParallaxBackground(); });
    single.swap(gRenderer.textures.backgroundTiles3);
    ASSERT_EQ(draws.size(), 9u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(QuadVerticesOf(draws[3 + i]).at(0).position.x, 3584.0f + 1024.0f * i);
        EXPECT_EQ(draws[3 + i].texture, gRenderer.textures.backgroundTiles3[0].albedo);
    }
}

TEST_F(PassVerticesTest, ATutorialWindowWithoutAPictureIsABlockTexturedPanel)
{
    const int noPicture = static_cast<int>(gRenderer.textures.tutorialWindowTextures.size());
    gMenu.windows.push_back({300, 200, 256, 128, noPicture, 0.7f, 0.0f, "Pip walks on his own"});
    const std::vector<GfxDevice::DrawRecord> draws = RecordedDraws([] { gRenderer.DrawTutorialWindows(); });
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture, gRenderer.textures.BlockAlbedoTex);
    const std::vector<QuadVertex> vertices = QuadVerticesOf(draws[0]);
    ASSERT_EQ(vertices.size(), 4u);
    EXPECT_EQ(vertices[2].position.x, 556.0f);
    EXPECT_EQ(vertices[2].position.y, 328.0f);
    EXPECT_FLOAT_EQ(vertices[1].u, 556.0f / 240);
    EXPECT_FLOAT_EQ(vertices[0].v, 0.125f);
    EXPECT_FLOAT_EQ(vertices[2].v, 0.25f);
    EXPECT_EQ(vertices[0].colour, 0x59FFFFFFu);  // int(0.7 x 127.5) = 89

    gMenu.windows[0].icon = 0;
    const std::vector<GfxDevice::DrawRecord> picture = RecordedDraws([] { gRenderer.DrawTutorialWindows(); });
    ASSERT_EQ(picture.size(), 1u);
    EXPECT_EQ(picture[0].texture, gRenderer.textures.tutorialWindowTextures[0]);
}

TEST_F(PassVerticesTest, BackgroundQuadAndBannerStandInTheView)
{
    gCamera.mode = Camera::kFreeScroll;  // the view stays where it is put
    gView.cameraX = 1000;
    gView.backgroundAlpha = 0.5f;
    gRenderer.controls.menuAlpha = 0.3f;
    const std::vector<GfxDevice::DrawRecord> draws = RecordedDraws([] { gRenderer.Render(); });
    const auto quadOf = [&](GfxTexture* texture) {
        for (const GfxDevice::DrawRecord& draw : draws)
            if (draw.texture == texture)
                return QuadVerticesOf(draw);
        return std::vector<QuadVertex>();
    };
    // A square of the view's width whose bottom edge is the view's.
    const std::vector<QuadVertex> background = quadOf(gRenderer.textures.BackgroundTex);
    ASSERT_EQ(background.size(), 4u);
    EXPECT_EQ(background[0].position.x, 1000.0f);
    EXPECT_EQ(background[0].position.y, -256.0f);
    EXPECT_EQ(background[2].position.x, 2024.0f);
    EXPECT_EQ(background[2].position.y, 768.0f);
    EXPECT_EQ(background[0].colour, 0x7FFFFFFFu);
    // The banner: centred in the view at y 25, brighter than the menu's own fade.
    const std::vector<QuadVertex> banner = quadOf(gRenderer.textures.MenuTop);
    ASSERT_EQ(banner.size(), 4u);
    EXPECT_EQ(banner[0].position.x, 1256.0f);
    EXPECT_EQ(banner[0].position.y, 25.0f);
    EXPECT_EQ(banner[2].position.x, 1768.0f);
    EXPECT_EQ(banner[0].colour, 0x66FFFFFFu);  // int(0.3 x 1.3333334 x 255) = 102
}

}  // namespace
