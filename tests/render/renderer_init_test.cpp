#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/view.h"
#include "game/level_tables.h"
#include "menu/button_tables.h"
#include "platform/gfx/font.h"
#include "renderer_fixture.h"

namespace {

// The art tool draws a button picture for every number up to the highest icon of the
// menus' tables, and one tutorial picture per tip, numbered from 1; each set loads until
// the first number missing.
unsigned ButtonPictureCount()
{
    int highest = -1;
    ButtonTables::ForEachButtonRow([&](const ButtonTables::ButtonRow& row) { highest = std::max(highest, row.icon); });
    return static_cast<unsigned>(highest + 1);
}
constexpr unsigned kTutorialPictureCount = kTutorialStepCount;

// Every display preset of the game, with what follows from it.
const struct PresetCase {
    const char* name;
    DisplayPreset preset;
    int viewWidth;
    float cameraMaxX;
    int bigFont, smallFont;
} kPresets[] = {
    {"1920x1080", kPresetWide, 1365, 6827, 33, 22},
    {"1440x900", kPreset16By10, 1228, 6964, 28, 18},
    {"1024x768", kPreset4By3, 1024, 7168, 24, 16},
    {"800x600", kPresetSmall4By3, 1024, 7168, 18, 12},
    {"1024x768 windowed", kPresetWindowed, 1024, 7168, 24, 16},
};

struct TextBox {
    int left, top;
};

// Where the dark pixels of a text drawn at (x, y) in the text space begin, on a white
// back buffer.
TextBox DrawnTextBox(Renderer& renderer, int x, int y)
{
    renderer.SetTargets(renderer.targets.backBufferSurface, nullptr);
    renderer.device->Clear(D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
    renderer.DrawText(x, y, "Pip");
    Image image;
    EXPECT_TRUE(renderer.device->ReadPixels(renderer.device->GetBackBuffer(), &image));
    TextBox box = {image.width, image.height};
    for (int row = 0; row < image.height; ++row)
        for (int column = 0; column < image.width; ++column)
            if (image.Pixel(column, row)[0] < 128) {
                box.left = std::min(box.left, column);
                box.top = std::min(box.top, row);
            }
    return box;
}

TEST(RendererInitTest, EveryPresetStartsAndPresentsItsFrames)
{
    for (const PresetCase& c : kPresets) {
        SCOPED_TRACE(c.name);
        // A view left with other bounds gets the level's range.
        gView.cameraMinX = 40.0f;
        gView.cameraMinY = -30.0f;
        gView.cameraMaxY = 500.0f;
        auto renderer = StartRenderer(c.preset);
        ASSERT_NE(renderer->device, nullptr);
        EXPECT_EQ(gView.backBufferWidth, c.preset.width);
        EXPECT_EQ(gView.clientHeight, c.preset.height);
        EXPECT_EQ(gGBufferWidth, c.preset.width);
        EXPECT_EQ(gView.ViewWidth(), c.viewWidth);
        EXPECT_EQ(gView.cameraMaxX, c.cameraMaxX);
        EXPECT_EQ(gView.cameraMaxY, 0.0f);
        EXPECT_EQ(gView.cameraMinX, 0.0f);
        EXPECT_EQ(gView.cameraMinY, 0.0f);
        EXPECT_EQ(renderer->fonts.bigFont->Height(), c.bigFont);
        EXPECT_EQ(renderer->fonts.smallFont->Height(), c.smallFont);
        EXPECT_EQ(renderer->presentParameters.Windowed, c.preset.windowed);

        // The first frame starts from the set-up's depth clear; from the second on the
        // frame shows the world over the clear colour.
        const Image frame = RenderFrames(*renderer, 2);
        ASSERT_EQ(frame.width, c.preset.width);
        ASSERT_EQ(frame.height, c.preset.height);
        EXPECT_EQ(PixelAt(frame, c.preset.width / 2, c.preset.height - 2) >> 24, 0xFFu);
        // The sky is drawn across the top, not left blank.
        for (const int x : {2, c.preset.width / 2, c.preset.width - 3}) {
            EXPECT_NE(PixelAt(frame, x, 20), kClearColour) << x;
            EXPECT_NE(PixelAt(frame, x, 20), kAlbedoFill) << x;
        }

        // The middle of the 1024 x 768 text space is the middle of the back buffer, in
        // every preset, the game's own 1024 x 768 among them.
        const TextBox text = DrawnTextBox(*renderer, 512, 384);
        EXPECT_GE(text.left, c.preset.width / 2);
        EXPECT_LE(text.left, c.preset.width / 2 + 4);
        EXPECT_GE(text.top, c.preset.height / 2);
        EXPECT_LE(text.top, c.preset.height / 2 + c.bigFont / 2);
    }
}

TEST(RendererInitTest, LogsEveryStepAndLoadsEveryTexture)
{
    const std::string log = TempLogPath("init");
    OpenLog(log);
    auto renderer = StartRenderer(kPreset4By3);
    const std::vector<std::string> messages = LogMessages(log);
    // In this order; a software renderer refuses the hardware device once.
    const std::vector<std::string> expected = {
        "Starting DirectX",
        "Multisampling Setting: 0, Actual Level: 0",
        "Video Error -2",
        "Post Processing Active",
        "Could Not Load Texture: ..\\assets\\images\\particle2.png",
        "Button Start",
        "Could Not Load Texture: ..\\assets\\images\\Button" + std::to_string(ButtonPictureCount()) + ".png",
        "Button Complete",
        "Sprite Start",
        "Could Not Load Texture: ..\\assets\\images\\sprites\\Sprite15-albedo.png",
        "Sprite Complete",
        "Could Not Load Texture: ..\\assets\\images\\sprites\\..\\Pip_BG_tut.4.7-albedo.png",
        "Could Not Load Texture: ..\\assets\\images\\sprites\\..\\Pip_BG_tut.3.5-albedo.png",
        "Could Not Load Texture: ..\\assets\\images\\sprites\\..\\Pip_BG_tut.2.4-albedo.png",
        "Could Not Load Texture: ..\\assets\\images\\sprites\\..\\Pip_BG_tut.1.3-albedo.png",
        "Could Not Load Texture: ..\\assets\\images\\TutorialWindow" + std::to_string(kTutorialPictureCount + 1) + ".png",
        "Finished Renderer Init",
    };
    auto at = messages.begin();
    for (const std::string& line : expected) {
        at = std::find(at, messages.end(), line);
        EXPECT_NE(at, messages.end()) << "missing or out of order: " << line;
    }
    EXPECT_TRUE(renderer->effects.postUsable);
    EXPECT_TRUE(renderer->effects.mrtUsable);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "Post Processing Active"), 1);

    EXPECT_NE(renderer->effects.spriteEffect, nullptr);
    EXPECT_TRUE(renderer->queues.lineReady);
    EXPECT_TRUE(gView.lightingOn);
    for (GfxTexture* texture :
         {renderer->textures.HeroTex, renderer->textures.HeroNormals, renderer->textures.HeroDepth,
          renderer->textures.BlockAlbedoTex, renderer->textures.BlockNormalTex, renderer->textures.BlockDepthTex,
          renderer->textures.ComitTex, renderer->textures.LineTex, renderer->textures.BackgroundTex,
          renderer->textures.MenuTop, renderer->textures.DefaultNormal, renderer->textures.DefaultDepth,
          renderer->textures.ramp, renderer->textures.specramp})
        EXPECT_NE(texture, nullptr);
    EXPECT_EQ(renderer->textures.particleTextures.size(), 2u);
    EXPECT_EQ(renderer->textures.buttonTextures.size(), ButtonPictureCount());
    EXPECT_EQ(renderer->textures.spriteTextures.size(), 15u);
    EXPECT_EQ(renderer->textures.tutorialWindowTextures.size(), kTutorialPictureCount);
    EXPECT_EQ(renderer->textures.backgroundTiles1.size(), 2u);
    EXPECT_EQ(renderer->textures.backgroundTiles4.size(), 6u);
    EXPECT_TRUE(renderer->textures.spriteTextures[3].lit);
    EXPECT_EQ(renderer->textures.HeroTex->Levels(), 10);  // 512 x 512 with its full chain
    EXPECT_TRUE(renderer->HasButtonTexture(ButtonPictureCount() - 1));
    EXPECT_FALSE(renderer->HasButtonTexture(ButtonPictureCount()));
    EXPECT_FALSE(renderer->HasButtonTexture(static_cast<unsigned>(-1)));
}

}  // namespace
