#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <set>

#include "app/view.h"
#include "platform/random.h"
#include "game_renderer_fixture.h"
#include "world/block_colours.h"

namespace {

using namespace BlockColour;
using testworld::AddRectBlock;

class FrameTest : public GameRendererTest {
protected:
};

// Normal blocks of four cells in a row, one per colour of the table.
constexpr float kRowX = 100, kRowStep = 160, kRowY = 300;

TEST_F(FrameTest, BlocksShowTheirColoursWherePlacedAndPipWhereThePhysicsHasHim)
{
    for (size_t i = 0; i < std::size(kRules); ++i)
        AddRectBlock(kRowX + kRowStep * static_cast<float>(i), kRowY, 4, 1, kRules[i].word, 2);
    AddRectBlock(300, 500, 2, 1, kStone, 0);
    HeroBody()->SetTransform(b2Vec2(6.5f, 6.2f), 0.0f);

    const Image frame = Frame();
    for (size_t i = 0; i < std::size(kRules); ++i)
        EXPECT_TRUE(ShowsColour(frame, static_cast<int>(kRowX + kRowStep * static_cast<float>(i)) + 60,
                                static_cast<int>(kRowY) + 18, kRules[i].word))
            << std::hex << kRules[i].word;
    EXPECT_TRUE(ShowsColour(frame, 330, 518, 0x6D6E6C)) << "stone";
    // Pip's body centre is his body's position.
    EXPECT_TRUE(ShowsPip(frame, 650, 630));
    EXPECT_FALSE(ShowsPip(frame, 520, 630));

    HeroBody()->SetTransform(b2Vec2(2.0f, 6.2f), 0.0f);
    const Image moved = Frame();
    EXPECT_TRUE(ShowsPip(moved, 200, 630));
    EXPECT_FALSE(ShowsPip(moved, 650, 630));
}

TEST_F(FrameTest, TheDefaultMapShowsEveryColourWhereItsBlocksLie)
{
    SeedRand(1);
    gGameState.BuildDefaultMap();
    const Image frame = Frame();
    std::set<uint32_t> colours;
    for (Structure* structure : gGameState.structures)
        for (Block* block : structure->blocks) {
            // The centre of each four-cell block that lies wholly in the view.
            const int x = static_cast<int>(block->GetBodyX()) + 60;
            const int y = static_cast<int>(block->GetBodyY()) + 18;
            if (x < 60 || x >= 1024 - 60)
                continue;
            EXPECT_TRUE(ShowsColour(frame, x, y, block->GetColour()));
            colours.insert(block->GetColour());
        }
    EXPECT_EQ(colours.size(), kDrawn.size()) << "every colour new blocks draw";
}

TEST_F(FrameTest, TutorialWindowsShowTheirPictureUnlessAMenuOrVictoryHidesThem)
{
    gMenu.windows.push_back({300, 200, 256, 256, 0, 0.7f, 0.0f, "You can't control Pip"});
    // The picture's cream paper at the window's middle, faded to 0.7 over the sky.
    const auto paper = [](const Image& image) {
        const uint8_t* p = image.Pixel(428, 250);
        return p[0] > 200 && p[1] > 200 && p[2] > 180 && p[0] >= p[2];
    };
    EXPECT_TRUE(paper(Frame()));
    gMenu.visible = true;
    EXPECT_FALSE(paper(Frame()));
    gMenu.visible = false;
    gGameState.victory = true;
    EXPECT_FALSE(paper(Frame()));
    gGameState.victory = false;
    gMenu.windows.clear();
}

TEST_F(FrameTest, TheViewFollowsTheCamera)
{
    AddRectBlock(1300, kRowY, 4, 1, kGreen, 2);
    gCamera.mode = Camera::kFreeScroll;  // the view stays where it is put
    gView.cameraX = 1000;
    const Image frame = Frame();
    EXPECT_TRUE(ShowsColour(frame, 360, static_cast<int>(kRowY) + 18, kGreen));
}

// Blocks draw through the sprite effect whether or not the G-buffer is in use, so its
// view follows the camera then too: not where the last lit frame left it.
TEST_F(FrameTest, WithoutTheLightingBlocksStillFollowTheCamera)
{
    AddRectBlock(1300, kRowY, 4, 1, kGreen, 2);
    gCamera.mode = Camera::kFreeScroll;  // the view stays where it is put
    const struct {
        const char* name;
        bool lighting, gBuffer;
    } cases[] = {{"lighting switched off", false, true}, {"no G-buffer", true, false}};
    for (const auto& c : cases) {
        gView.cameraX = 0;
        Frame();  // lit, the camera at 0
        gView.lightingOn = c.lighting;
        gRenderer.effects.mrtUsable = c.gBuffer;
        gView.cameraX = 1000;
        const Image frame = Frame();
        gView.lightingOn = true;
        gRenderer.effects.mrtUsable = true;
        EXPECT_TRUE(ShowsColour(frame, 360, static_cast<int>(kRowY) + 18, kGreen)) << c.name;
    }
}

TEST_F(FrameTest, AHoveredBlockIsLighterAndAGhostFainter)
{
    Block* block = AddRectBlock(400, kRowY, 4, 1, kBlue, 2);
    const int normal = Brightness(Frame(), 460, 318);
    block->tint = 1.5f;
    const int hovered = Brightness(Frame(), 460, 318);
    EXPECT_GT(hovered, normal + 100);
    block->tint = 0.5f;
    block->kind = 1;
    const Image ghost = Frame();
    EXPECT_FALSE(ShowsColour(ghost, 460, 318, kBlue));
}

TEST_F(FrameTest, PipIsShownUntilTheGameIsOver)
{
    AddRectBlock(300, 500, 2, 1, kStone, 0);
    HeroBody()->SetTransform(b2Vec2(6.5f, 6.2f), 0.0f);
    for (const bool over : {false, true}) {
        gGameState.gameOver = over;
        const Image frame = Frame();
        EXPECT_EQ(ShowsPip(frame, 650, 630), !over) << "game over " << over;
        EXPECT_TRUE(ShowsColour(frame, 330, 518, 0x6D6E6C)) << "game over " << over;
    }
}

TEST_F(FrameTest, ThousandAndOneBlocksGoOutInTwoBatches)
{
    for (int i = 0; i < 1001; ++i)
        AddRectBlock(static_cast<float>(100 + i % 700), static_cast<float>(100 + i / 700 * 100), 1, 1, kRed, 2);
    std::vector<unsigned> vertices;
    for (const GfxDevice::DrawRecord& draw : RecordedDraws([] { gRenderer.DrawBlocks(); })) {
        vertices.push_back(draw.vertices);
        EXPECT_EQ(draw.texture, gRenderer.textures.BlockAlbedoTex);
        EXPECT_TRUE(draw.effect);
    }
    EXPECT_EQ(vertices, (std::vector<unsigned>{4000, 4}));
}

TEST_F(FrameTest, BlocksOutsideTheViewAreCulledBy120Pixels)
{
    // The view is int(aspect x 768) x 768 world pixels, whatever the back buffer: here
    // the small 4:3 preset's 800 x 600 shows 1024 x 768 of the world.
    gView.backBufferWidth = 800;
    gView.backBufferHeight = 600;
    gView.cameraX = 2000;
    const struct {
        float x, y;
        bool visible;
    } cases[] = {
        {2000 - 119, 300, true}, {2000 - 121, 300, false}, {3024 + 119, 300, true}, {3024 + 121, 300, false},
        {2900, 300, true},       {2500, -119, true},       {2500, -121, false},     {2500, 768 + 119, true},
        {2500, 768 + 121, false},
    };
    for (const auto& c : cases) {
        Block* block = AddRectBlock(c.x, c.y, 1, 1, kGreen, 2);
        EXPECT_EQ(gRenderer.IsBlockVisible(block), c.visible) << c.x << ", " << c.y;
    }
    gView.backBufferWidth = 1024;
    gView.backBufferHeight = 768;
}

TEST_F(FrameTest, EditorModeShowsItsThreeDebugLinesAtTheTopLeft)
{
    // Dark pixels of text against the sky in rows top..bottom, left of x 250.
    const auto dark = [](const Image& image, int top, int bottom) {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 250; ++x) {
                const uint8_t* p = image.Pixel(x, y);
                count += p[0] < 60 && p[1] < 60 && p[2] < 60;
            }
        return count;
    };
    EXPECT_EQ(dark(Frame(), 0, 120), 0);
    gGameState.editorMode = true;
    const Image frame = Frame();
    gGameState.editorMode = false;
    EXPECT_GT(dark(frame, 10, 30), 0);  // "FPS:" at y 10
    EXPECT_GT(dark(frame, 58, 74), 0);  // only "Layer:" at y 50 reaches this low
    EXPECT_EQ(dark(frame, 80, 120), 0);
}

TEST_F(FrameTest, LogOverlayShowsTheFiftyNewestLinesUpwardsFromTheBottom)
{
    for (int i = 0; i < 60; ++i)
        gLog.Print(Log::kScreen, "WWWWWWWW line %d", i);
    gRenderer.device->Clear(D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
    gRenderer.DrawLogOverlay();
    Image image;
    ASSERT_TRUE(gRenderer.device->ReadPixels(gRenderer.device->GetBackBuffer(), &image));
    const auto darkRows = [&](int top, int bottom) {
        int dark = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 300; ++x)
                dark += image.Pixel(x, y)[0] < 128;
        return dark;
    };
    EXPECT_EQ(darkRows(0, 8), 0);     // a 51st line would reach above y 8
    EXPECT_GT(darkRows(8, 32), 0);    // the fiftieth, at y 8
    EXPECT_GT(darkRows(743, 768), 0); // the newest, at y 743
    gLog.screenLines.clear();
}

TEST_F(FrameTest, ATileSetWithoutTilesIsLeftOut)
{
    // Without the sky set the background shows above the hills: the G-buffer's albedo
    // fill, unlit, while the lighting is on, else the back buffer's clear colour. With
    // it, the sky's own picture.
    const struct {
        bool lighting;
        uint32_t background;
    } cases[] = {{true, kAlbedoFill}, {false, kClearColour}};
    for (const auto& c : cases) {
        gView.lightingOn = c.lighting;
        EXPECT_NE(PixelAt(Frame(), 500, 20), c.background) << "with the sky, lighting " << c.lighting;
    }
    std::vector<MRTTexture> sky;
    sky.swap(gRenderer.textures.backgroundTiles1);
    for (const auto& c : cases) {
        gView.lightingOn = c.lighting;
        EXPECT_EQ(PixelAt(Frame(), 500, 20), c.background) << "lighting " << c.lighting;
    }
    gView.lightingOn = true;
    sky.swap(gRenderer.textures.backgroundTiles1);
}

TEST_F(FrameTest, AThreePointOutlineDrawsAsATriangle)
{
    // Block files may give a block three outline points.
    Structure* structure = new Structure;
    Block* block = new Block(structure, kRed, 400, 300, 2);
    new ConnectPoint(block);
    block->AddBoundPoint(0, 0);
    block->AddBoundPoint(90, 36);
    block->AddBoundPoint(0, 36);
    gGameState.AddStructure(structure, 0.0f);
    const Image frame = Frame();
    EXPECT_TRUE(ShowsColour(frame, 410, 330, kRed));
    EXPECT_FALSE(ShowsColour(frame, 480, 305, kRed));
}

TEST_F(FrameTest, WithoutTheSpriteEffectBlocksStillDraw)
{
    AddRectBlock(400, kRowY, 4, 1, kYellow, 2);
    // As the renderer starts without sprite.fx: no G-buffer either.
    GfxEffect* effect = gRenderer.effects.spriteEffect;
    gRenderer.effects.spriteEffect = nullptr;
    gRenderer.effects.mrtUsable = false;
    const Image frame = Frame();
    gRenderer.effects.spriteEffect = effect;
    gRenderer.effects.mrtUsable = true;
    EXPECT_TRUE(ShowsColour(frame, 460, 318, kYellow));
}

}  // namespace
