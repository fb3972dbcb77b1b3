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
    // The game's renderer in a preset, once per test program (each test runs alone).
    static void StartIn(const DisplayPreset& preset)
    {
        if (gRenderer.device == nullptr) {
            ASSERT_TRUE(gRenderer.Init(nullptr, SW_HIDE, WindowProc, preset)) << gRenderer.failureReason;
        }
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

// The main menu's picture in the README (docs/main_menu.png) is the frame this test
// writes to build/main_menu.png.
TEST_F(MenuDrawingTest, MainMenuOverTheGameRightAfterStartUp)
{
    StartIn(kPreset4By3);
    // The shipped level, as the start-up loads it.
    ASSERT_TRUE(gGameState.LoadBlocks("GameState.pzl"));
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

TEST_F(MenuDrawingTest, AHoveredPanelIsLighterAndHasABorder)
{
    StartIn(kPreset4By3);
    // Unlit: the light at the cursor would move with the mouse too.
    gView.lightingOn = false;
    OpenFadedIn(Menu::kGamePause, true);
    // Panel borders show from the second frame on. "Resume Game" at (384, 550)-(640, 635).
    const Image normal = RenderFrames(gRenderer, 2);
    Send(WM_MOUSEMOVE, 400, 600);
    ASSERT_TRUE(ButtonNamed("Resume Game")->hovered);
    const Image hovered = RenderFrames(gRenderer, 2);
    EXPECT_GT(Brightness(hovered, 400, 600), Brightness(normal, 400, 600) + 60);
    EXPECT_EQ(Brightness(hovered, 400, 300), Brightness(normal, 400, 300)) << "the other panels stay";
    // The black sketched border on the panel's top edge, darker than the panel below.
    EXPECT_LT(Brightness(normal, 450, 550), Brightness(normal, 450, 556) - 100);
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

}  // namespace
