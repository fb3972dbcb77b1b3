// The menus on screen: real frames on the headless OpenGL stack, read back.
#include <cstdlib>
#include <string>

#include "platform/gfx/image.h"
#include "tests/menu/menu_fixture.h"
#include "tests/render/renderer_fixture.h"

using testmenu::MenuTest;

namespace {

class MenuDrawingTest : public MenuTest {
protected:
    // The game's renderer in a preset, made anew when the one running has another.
    static void StartIn(const DisplayPreset& preset)
    {
        StartGameRenderer(preset);
        ASSERT_NE(gRenderer.device, nullptr);
        gRenderer.device->MakeCurrent();
        UsePreset(preset.width, preset.height, preset.aspect);
    }
    // The menu opened and faded in; as panels, as if no Button picture had loaded.
    static void OpenFadedIn(int type, bool asPanels)
    {
        gMenu.Open(type);
        if (asPanels)
            for (Menu::Button& button : gMenu.buttons)
                button.icon = 1000;
        RunMenu(0.5);
    }
    static void Save(const Image& image, const std::string& name)
    {
        const char* build = std::getenv("SKYMENDER_BUILD_DIR");
        ASSERT_NE(build, nullptr);
        std::string error;
        EXPECT_TRUE(SavePng(std::string(build) + "/" + name, image, &error)) << error;
    }
};

// 0 to 765: the sum of a pixel's channels.
int Brightness(const Image& image, int x, int y)
{
    const uint8_t* p = image.Pixel(x, y);
    return p[0] + p[1] + p[2];
}

// Text pixels: near black.
int DarkPixels(const Image& image, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const uint8_t* p = image.Pixel(x, y);
            count += p[0] < 60 && p[1] < 60 && p[2] < 60 ? 1 : 0;
        }
    return count;
}

// The main menu's picture in the README (docs/main_menu.png) is the frame this test
// writes to build/main_menu.png.
TEST_F(MenuDrawingTest, MainMenuOverTheGameRightAfterStartUp)
{
    StartIn(kPreset4By3);
    // The shipped level and its background scene, as the start-up loads them.
    ASSERT_TRUE(gGameState.LoadBlocks("GameState.pzl"));
    ASSERT_TRUE(gGameState.LoadScene("SceneState11.pzl", 0.0f, false));
    const Image before = RenderFrames(gRenderer, 1);
    OpenFadedIn(Menu::kMainMenu, false);
    const Image frame = RenderFrames(gRenderer, 2);
    Save(frame, "main_menu.png");

    // "Start New Game" (384, 200)-(640, 285) shows its green face; "Exit" its red one.
    const uint8_t* start = frame.Pixel(400, 260);
    EXPECT_GT(start[1], start[0] + 40);
    EXPECT_GT(start[1], start[2] + 40);
    const uint8_t* exit = frame.Pixel(400, 710);
    EXPECT_GT(exit[0], exit[1] + 80);
    // The banner covers the sky above the buttons.
    EXPECT_NE(PixelAt(frame, 512, 140), PixelAt(before, 512, 140));
}

TEST_F(MenuDrawingTest, AHoveredButtonIsLighterAndAPanelHasABorder)
{
    StartIn(kPreset4By3);
    // Unlit: the light at the cursor would move with the mouse too.
    gView.lightingOn = false;
    for (const bool panels : {false, true}) {
        SCOPED_TRACE(panels ? "panels" : "pictures");
        Send(WM_MOUSEMOVE, 10, 10);
        OpenFadedIn(Menu::kGamePause, panels);
        // Panel borders show from the second frame on. "Resume Game" at (384, 550)-(640, 635).
        const Image normal = RenderFrames(gRenderer, 2);
        Send(WM_MOUSEMOVE, 400, 600);
        ASSERT_TRUE(ButtonNamed("Resume Game")->hovered);
        const Image hovered = RenderFrames(gRenderer, 2);
        EXPECT_GT(Brightness(hovered, 400, 600), Brightness(normal, 400, 600) + 60);
        EXPECT_EQ(Brightness(hovered, 400, 300), Brightness(normal, 400, 300)) << "the other buttons stay";
        if (panels) {
            // The black sketched border on the panel's top edge, darker than the panel below.
            EXPECT_LT(Brightness(normal, 450, 550), Brightness(normal, 450, 556) - 100);
        }
    }
}

// The text box centres its lines as a block, as the message box needs: as much room above
// the text as below it, and nothing cut off.
TEST_F(MenuDrawingTest, TheMessageBoxTextIsCentredInItsBox)
{
    StartIn(kPreset4By3);
    gView.lightingOn = false;
    gGameState.sandbox = true;
    gMenu.ShowMessage();
    RunMenu(0.5);
    const Image frame = RenderFrames(gRenderer, 2);
    // The box is (312, 200)-(712, 600); the first and last rows with text in it.
    int first = -1, last = -1;
    for (int y = 200; y < 600; ++y)
        if (DarkPixels(frame, 312, y, 712, y + 1) > 0) {
            if (first < 0)
                first = y;
            last = y;
        }
    ASSERT_GE(first, 0);
    EXPECT_GT(first - 200, 4) << "not cut off at the top";
    EXPECT_GT(600 - last, 4) << "not cut off at the bottom";
    EXPECT_NEAR(first - 200, 600 - last, 8);
}

TEST_F(MenuDrawingTest, LabelsLieInsideTheirButtonsInTheWidePreset)
{
    StartIn(kPresetWide);
    OpenFadedIn(Menu::kMainMenu, true);
    const Image labelled = RenderFrames(gRenderer, 2);
    for (Menu::Button& button : gMenu.buttons)
        button.text.clear();
    const Image bare = RenderFrames(gRenderer, 2);

    // A button at x 554 screen units starts at pixel 554 x 1920 / 1365 = 779.
    const float scale = 1920.0f / 1365.0f, scaleY = 1080.0f / 768.0f;
    int inside = 0, outside = 0;
    for (int y = 0; y < 1080; ++y)
        for (int x = 0; x < 1920; ++x) {
            if (PixelAt(labelled, x, y) == PixelAt(bare, x, y))
                continue;
            bool onButton = false;
            for (const Menu::Button& button : gMenu.buttons)
                onButton |= x >= button.x * scale && x < (button.x + button.w) * scale && y >= button.y * scaleY &&
                            y < (button.y + button.h) * scaleY;
            ++(onButton ? inside : outside);
        }
    EXPECT_GT(inside, 300) << "the labels are drawn";
    EXPECT_EQ(outside, 0);
}

// The code libraries at the bottom right name what the game runs on: OpenGL draws it.
TEST_F(MenuDrawingTest, TheCodeLibrariesNameTheLibrariesTheGameUses)
{
    StartIn(kPreset4By3);
    GfxDevice& device = *gRenderer.device;
    // The menu's texts alone, then the libraries as they should read, each on white.
    const auto drawnAlone = [&device](const auto& draw) {
        device.Clear(D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
        draw();
        Image image;
        EXPECT_TRUE(device.ReadPixels(device.GetBackBuffer(), &image));
        return image;
    };
    gMenu.Open(Menu::kMainMenu);
    const Image menu = drawnAlone([] { gMenu.Draw(); });
    const Image expected = drawnAlone([] {
        gRenderer.DrawTextBoxSmallRight(800, 500, 1014, 760, "%s",
                                        "Code Libraries:\n Box2d Physics\n OpenGL 3.3\n OpenAL Audio\n Ogg Vorbis Decoder");
    });
    ASSERT_GT(DarkPixels(expected, 800, 500, 1014, 760), 200);
    // Right of the buttons and below the banner: only the libraries' box.
    int differing = 0;
    for (int y = 450; y < 768; ++y)
        for (int x = 700; x < 1024; ++x)
            differing += PixelAt(menu, x, y) != PixelAt(expected, x, y) ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

TEST_F(MenuDrawingTest, OnlyTheBlockMenuShowsHelpAndItsFirstLineDependsOnTheMode)
{
    StartIn(kPreset4By3);
    gView.lightingOn = false;
    const struct {
        const char* name;
        int menu;
        bool sandbox;
        bool levelLine;    // "Once you activate level editor mode:" at y 58
        bool sandboxLine;  // "Press F2 to go to this menu directly." at y 90
    } cases[] = {
        {"game pause", Menu::kGamePause, false, false, false},
        {"sandbox pause", Menu::kSandboxPause, true, false, false},
        {"block menu", Menu::kBlockMenu, false, true, false},
        {"sandbox's block menu", Menu::kBlockMenu, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gGameState.sandbox = c.sandbox;
        OpenFadedIn(c.menu, false);
        const Image frame = RenderFrames(gRenderer, 2);
        // Left of every button and above the credits.
        EXPECT_EQ(DarkPixels(frame, 10, 58, 250, 74) > 20, c.levelLine);
        const bool lineAt90 = DarkPixels(frame, 10, 90, 250, 106) > 20;
        EXPECT_EQ(lineAt90, c.levelLine || c.sandboxLine);
        EXPECT_GT(DarkPixels(frame, 10, 318, 200, 334), 20) << "the credits show in every menu";
    }
}

TEST_F(MenuDrawingTest, TutorialBorderDarkensWithTheWindowAndStaysFullyBlack)
{
    StartIn(kPreset4By3);
    const struct {
        float alpha;
        uint32_t border;  // 0xAABBGGRR: black with the alpha byte
    } cases[] = {{0.0f, 0x00000000}, {0.3f, 0x7F000000}, {0.6f, 0xFF000000}, {0.7f, 0xFF000000}};
    for (const auto& c : cases) {
        gRenderer.queues.sketchLines.clear();
        const Menu::TutorialWindow window{300, 200, 256, 128, 1000, c.alpha, 0.0f, "Build a big ramp!"};
        window.Draw();
        ASSERT_EQ(gRenderer.queues.sketchLines.size(), 4u);
        for (const Renderer::SketchLine& line : gRenderer.queues.sketchLines)
            EXPECT_EQ(line.colour, c.border) << c.alpha;
        const Renderer::SketchLine& top = gRenderer.queues.sketchLines.front();
        EXPECT_EQ(top.x1, 300.0f);
        EXPECT_EQ(top.y1, 200.0f);
        EXPECT_EQ(top.x2, 556.0f);
        EXPECT_EQ(top.y2, 200.0f);
    }
}

}  // namespace
