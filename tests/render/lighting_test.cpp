#include <gtest/gtest.h>

#include <algorithm>

#include "game_renderer_fixture.h"
#include "platform/random.h"
#include "world/block_colours.h"

namespace {

using testworld::AddRectBlock;

// The game's renderer with its G-buffer, lights and post effect.
class LightingTest : public GameRendererTest {
protected:
    void SetUp() override
    {
        GameRendererTest::SetUp();
        ASSERT_TRUE(gRenderer.effects.mrtUsable);
        gView.lightingOn = true;
        gCamera.mode = Camera::kFreeScroll;  // the view stays where it is put
        gView.cameraX = 0;
    }

    void TearDown() override
    {
        gView.lightingOn = true;
        gRenderer.controls = {};
        GameRendererTest::TearDown();
    }

    // The G-buffer holds only its background fills while no tile set is drawn.
    void LeaveOutTheTiles()
    {
        tiles.swap(gRenderer.textures.backgroundTiles1);
        gRenderer.textures.backgroundTiles3.swap(tiles3);
        gRenderer.textures.backgroundTiles4.swap(tiles4);
    }
    void PutBackTheTiles() { LeaveOutTheTiles(); }

    std::vector<MRTTexture> tiles, tiles3, tiles4;
};

TEST_F(LightingTest, TheLightFollowsTheCursorWhereverTheCameraIs)
{
    for (float camera : {0.0f, 1000.0f}) {
        SCOPED_TRACE(camera);
        gView.cameraX = camera;
        // Two white blocks in one row, 600 pixels apart on the screen.
        AddRectBlock(camera + 100, 300, 4, 1, BlockColour::kWhite, 2);
        AddRectBlock(camera + 700, 300, 4, 1, BlockColour::kWhite, 2);
        gView.mouseX = 160;
        gView.mouseY = 318;
        const Image left = Frame();
        gView.mouseX = 760;
        const Image right = Frame();
        EXPECT_GT(Brightness(left, 160, 318), Brightness(right, 160, 318) * 11 / 10);
        EXPECT_GT(Brightness(right, 760, 318), Brightness(left, 760, 318) * 11 / 10);
        for (Structure* structure : gGameState.structures)
            delete structure;
        gGameState.structures.clear();
    }
}

TEST_F(LightingTest, TheBufferViewsShowTheGBufferInQuartersOfTheScreen)
{
    LeaveOutTheTiles();
    gRenderer.controls.surfaceClear[0] = 0.2f;
    gRenderer.controls.surfaceClear[1] = 0.4f;
    gRenderer.controls.surfaceClear[2] = 0.6f;
    const Image picture = Frame();
    gRenderer.controls.bufferViewMode = 1;
    const Image buffers = Frame();
    gRenderer.controls.bufferViewMode = 2;
    const Image lights = Frame();
    PutBackTheTiles();

    // Sky-high points of each quarter, where the frame drew nothing into the G-buffer.
    const struct {
        int x, y;
        uint32_t buffer;  // mode 1
        bool lit;         // mode 2: a light target (black: no light falls on the fills)
    } quarters[] = {
        {100, 20, 0xFF4B96DB, false},   // albedo fill
        {612, 20, 0xFF00FFFF, true},    // depth 0, read as (depth, 1, 1)
        {100, 404, 0xFF7F7F00, false},  // normal fill
        {612, 404, 0xFF336699, true},   // the surface clear colour
    };
    for (const auto& quarter : quarters) {
        SCOPED_TRACE(quarter.buffer);
        EXPECT_EQ(PixelAt(buffers, quarter.x, quarter.y), quarter.buffer);
        EXPECT_EQ(PixelAt(lights, quarter.x, quarter.y),
                  quarter.lit ? 0xFF000000 : PixelAt(picture, quarter.x, quarter.y));
    }
}

TEST_F(LightingTest, WithTheLightingOffTheBufferViewIsNotDrawn)
{
    gView.lightingOn = false;
    const Image plain = Frame();
    gRenderer.controls.bufferViewMode = 1;
    const Image viewed = Frame();
    EXPECT_EQ(PixelAt(viewed, 612, 404), PixelAt(plain, 612, 404));
    EXPECT_EQ(PixelAt(viewed, 100, 20), PixelAt(plain, 100, 20));
}

// The frame after G turns the lighting off was drawn into the G-buffer, which is not
// lit: it shows the back buffer as the frame before left it, the clear colour alone.
TEST_F(LightingTest, TheFrameAfterTheLightingGoesOffShowsTheClearColourAlone)
{
    AddRectBlock(400, 300, 4, 1, BlockColour::kRed, 2);
    Frame();
    gView.lightingOn = false;
    const Image switched = RenderFrames(gRenderer, 1);
    for (int y = 0; y < switched.height; y += 16)
        for (int x = 0; x < switched.width; x += 16)
            ASSERT_EQ(PixelAt(switched, x, y), 0xFFD3E6A8u) << x << ", " << y;
    const Image next = RenderFrames(gRenderer, 1);
    EXPECT_NE(PixelAt(next, 460, 318), 0xFFD3E6A8u);
}

// In light mode the right half shows the light targets, diffuse above specular, at
// half size: where the cursor light falls on a white block, away from its highlight, the
// two differ.
TEST_F(LightingTest, TheLightViewShowsDiffuseAboveSpecular)
{
    AddRectBlock(200, 300, 8, 1, BlockColour::kWhite, 2);
    gView.mouseX = 300;
    gView.mouseY = 318;
    gRenderer.controls.bufferViewMode = 2;
    const Image view = Frame();
    Image diffuse, specular;
    ASSERT_TRUE(gRenderer.device->ReadPixels(gRenderer.targets.MRT2Diffuse->GetSurfaceLevel(0), &diffuse));
    ASSERT_TRUE(gRenderer.device->ReadPixels(gRenderer.targets.MRT2Specular->GetSurfaceLevel(0), &specular));
    // Points of the light targets: under the light, and on the block 80 pixels aside.
    const struct {
        int x, y;
    } points[] = {{300, 318}, {380, 318}, {380, 326}};
    const auto close = [](const uint8_t* a, const uint8_t* b) {
        return std::abs(a[0] - b[0]) <= 10 && std::abs(a[1] - b[1]) <= 10 && std::abs(a[2] - b[2]) <= 10;
    };
    for (const auto& point : points) {
        SCOPED_TRACE(std::to_string(point.x) + ", " + std::to_string(point.y));
        const uint8_t* d = diffuse.Pixel(point.x, point.y);
        const uint8_t* s = specular.Pixel(point.x, point.y);
        const uint8_t* top = view.Pixel(512 + point.x / 2, point.y / 2);
        const uint8_t* bottom = view.Pixel(512 + point.x / 2, 384 + point.y / 2);
        EXPECT_TRUE(close(top, d)) << int(top[0]) << " shown, diffuse " << int(d[0]) << ", specular " << int(s[0]);
        EXPECT_TRUE(close(bottom, s)) << int(bottom[0]) << " shown, specular " << int(s[0]) << ", diffuse "
                                      << int(d[0]);
    }
    // Where the two targets hold the same the check would prove nothing.
    EXPECT_GT(std::abs(diffuse.Pixel(380, 318)[0] - specular.Pixel(380, 318)[0]), 30);
}

// Besides the light at the cursor, one light stands high over world x 2600 whatever the
// camera: the diffuse light it gives a block at x 2600 is more than it gives one 1000
// pixels to either side, and those two get the same.
TEST_F(LightingTest, TheFixedLightStandsOverX2600)
{
    const float blockX[] = {1600, 2600, 3600};
    for (float x : blockX)
        AddRectBlock(x - 60, 300, 4, 1, BlockColour::kWhite, 2);
    gView.mouseX = -5000;  // the cursor light far away
    gView.mouseY = 0;
    float light[3] = {};
    for (int i = 0; i < 3; ++i) {
        // Each block at the middle of the view in turn, with the same texture row.
        gView.cameraX = blockX[i] - 512;
        SeedRand(1);
        Frame();
        Image diffuse;
        ASSERT_TRUE(gRenderer.device->ReadPixels(gRenderer.targets.MRT2Diffuse->GetSurfaceLevel(0), &diffuse));
        for (int y = 304; y < 332; ++y)
            for (int x = 456; x < 568; ++x)
                light[i] += diffuse.Pixel(x, y)[0];
    }
    EXPECT_GT(light[1], light[0] * 1.2f);
    EXPECT_GT(light[1], light[2] * 1.2f);
    EXPECT_NEAR(light[0], light[2], light[1] * 0.05f);
}

// Each scene layer hands the sprite effect its own depth: a sprite of a flat mid-grey
// depth map lands in the depth target at the layer's depthMin + 0.2 x 0.5.
TEST_F(LightingTest, EachSpriteLayerLiesAtItsOwnDepth)
{
    const float depthMin[kSceneLayerCount] = {0.8f, 0.6f, 0.4f, 0.2f, 0.0f};
    Frame();  // the G-buffer bound, the view set
    // One opaque picture with the flat default maps.
    std::vector<MRTTexture> sprites = {
        {gRenderer.textures.DefaultNormal, gRenderer.textures.DefaultDepth, gRenderer.textures.DefaultNormal, true, {}}};
    sprites.swap(gRenderer.textures.spriteTextures);
    for (int layer = 0; layer < kSceneLayerCount; ++layer) {
        D3DXMATRIX m;
        D3DXMatrixScaling(&m, 4, 4, 1);  // 40 x 40 pixels
        m._41 = 150.0f + 150.0f * static_cast<float>(layer);
        m._42 = 400;
        gRenderer.QueueSprite(layer, 0, m);
        gRenderer.DrawSpriteLayer(layer);
    }
    Image depth;
    ASSERT_TRUE(gRenderer.device->ReadPixels(gRenderer.targets.MRTDepth->GetSurfaceLevel(0), &depth));
    sprites.swap(gRenderer.textures.spriteTextures);
    for (int layer = 0; layer < kSceneLayerCount; ++layer) {
        const float expected = (depthMin[layer] + 0.2f * 0.5f) * 255.0f;
        EXPECT_NEAR(depth.Pixel(150 + 150 * layer, 400)[0], expected, 2.0f) << "layer " << layer;
    }
}

// Each channel of the surface fill is the colour's float x 255, truncated, its low
// 8 bits kept.
TEST_F(LightingTest, TheSurfaceClearColourFillsTheSurfaceTargetByteForByte)
{
    const struct {
        float colour[3];
        uint8_t bytes[3];
    } cases[] = {
        {{0, 0, 0}, {0x00, 0x00, 0x00}},
        {{1, 1, 1}, {0xFF, 0xFF, 0xFF}},
        {{1.01f, -0.01f, 0.5f}, {0x01, 0xFE, 0x7F}},
    };
    // Without the sky over it the fill stays where the next frame draws nothing.
    LeaveOutTheTiles();
    for (const auto& c : cases) {
        std::copy(std::begin(c.colour), std::end(c.colour), gRenderer.controls.surfaceClear);
        RenderFrames(gRenderer, 2);
        Image surface;
        ASSERT_TRUE(gRenderer.device->ReadPixels(gRenderer.targets.MRTSurface->GetSurfaceLevel(0), &surface));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(surface.Pixel(300, 200)[i], c.bytes[i]) << c.colour[i];
    }
    PutBackTheTiles();
}

// A G-buffer target whose surface cannot be taken is logged, and the frames go on
// unlit into the back buffer rather than into nothing.
TEST_F(LightingTest, AGBufferTargetThatCannotBeBoundFallsBackToThePlainPicture)
{
    const std::string log = TempLogPath("mrt");
    OpenLog(log);
    AddRectBlock(400, 300, 4, 1, BlockColour::kBlue, 2);
    GfxTexture* surface = gRenderer.targets.MRTSurface;
    gRenderer.targets.MRTSurface = nullptr;
    const Image frame = Frame();
    gRenderer.targets.MRTSurface = surface;
    const bool fellBack = !gRenderer.effects.mrtUsable;
    gRenderer.effects.mrtUsable = true;

    const std::vector<std::string> messages = LogMessages(log);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "Error Setting MRT"), 1);
    EXPECT_TRUE(fellBack);
    const uint8_t* block = frame.Pixel(460, 318);
    EXPECT_GT(block[2], block[0] + 60) << "the blue block is drawn";
}

// Hue in degrees and chroma (0 grey to 1 pure) of the mean colour of the 5 x 5 pixels
// about (x, y).
struct Tone {
    float hue, chroma;
};
Tone ToneAt(const Image& image, int x, int y)
{
    float rgb[3] = {0, 0, 0};
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            for (int c = 0; c < 3; ++c)
                rgb[c] += image.Pixel(x + dx, y + dy)[c] / 25.0f;
    const float high = std::max({rgb[0], rgb[1], rgb[2]}), low = std::min({rgb[0], rgb[1], rgb[2]});
    const float span = std::max(high - low, 1e-3f);
    float hue = 0;
    if (high == rgb[0])
        hue = 60 * std::fmod((rgb[1] - rgb[2]) / span + 6, 6.0f);
    else if (high == rgb[1])
        hue = 60 * ((rgb[2] - rgb[0]) / span + 2);
    else
        hue = 60 * ((rgb[0] - rgb[1]) / span + 4);
    return {hue, (high - low) / std::max(high, 1.0f)};
}

// A block under the cursor light, hovered (with its white highlight) or held in a drag,
// shows the hue it has away from the light and most of its colour, not white.
TEST_F(LightingTest, ABlockUnderTheCursorLightKeepsItsColour)
{
    const struct {
        const char* name;
        uint32_t colour;
    } colours[] = {{"green", BlockColour::kGreen}, {"red", BlockColour::kRed}, {"blue", BlockColour::kBlue},
                   {"yellow", BlockColour::kYellow}};
    const struct {
        const char* name;
        GameState::DragState drag;
        float tint;
    } holds[] = {{"hovered", GameState::kNotDragging, 1.5f}, {"dragged", GameState::kDragging, 1.0f}};
    // One-cell blocks, 30 x 36 pixels, 200 apart; the light sits over a block's middle.
    std::vector<Block*> blocks;
    for (size_t i = 0; i < std::size(colours); ++i)
        blocks.push_back(AddRectBlock(100.0f + 200.0f * static_cast<float>(i), 300, 1, 1, colours[i].colour, 2));
    const auto middleX = [](size_t i) { return 115 + 200 * static_cast<int>(i); };
    const int middleY = 318;
    for (const auto& hold : holds) {
        gGameState.dragState = hold.drag;
        for (Block* block : blocks)
            block->tint = hold.tint;
        gView.mouseX = -3000;  // the cursor light far away
        gView.mouseY = middleY;
        const Image away = Frame();
        for (size_t i = 0; i < blocks.size(); ++i) {
            SCOPED_TRACE(std::string(colours[i].name) + " " + hold.name);
            gView.mouseX = middleX(i);
            const Tone under = ToneAt(RenderFrames(gRenderer, 1), middleX(i), middleY);
            const Tone before = ToneAt(away, middleX(i), middleY);
            EXPECT_EQ(blocks[i]->tint, hold.tint);
            const float turn = std::fabs(under.hue - before.hue);
            EXPECT_LT(std::min(turn, 360 - turn), 12.0f) << under.hue << ", away " << before.hue;
            EXPECT_GT(under.chroma, before.chroma * 0.7f) << "away " << before.chroma;
        }
    }
    gGameState.dragState = GameState::kNotDragging;
    gGameState.ClearHover();
}

}  // namespace
