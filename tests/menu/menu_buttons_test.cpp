/*
 * Opens each menu in every display preset and checks the buttons it builds against the row tables.
 * It checks that the main menu's buttons share one centred x and that every button lies inside a
 * screen 768 units high, as wide as the preset's aspect makes it. It also checks that no two
 * buttons touch, and that the block menu's last button follows the sandbox and editor flags.
 */
#include <iterator>

#include "menu/button_tables.h"
#include "tests/menu/menu_fixture.h"

using namespace ButtonTables;
using testmenu::MenuTest;

namespace {

// The 800 x 600 row has the 1024 x 768 row's aspect, so its screen units and menu layout are the
// same although its pixels differ.
const struct Preset {
    int width, height;
    float aspect;
    int screenWidth;  // int(aspect x 768), in screen units
    // The figures match centring a 256-unit-wide button: (1365 − 256) / 2 = 554 by integer
    // division in the wide preset, and (1024 − 256) / 2 = 384 at 4:3.
    int mainMenuX;    // left edge of the main menu's buttons
} kPresets[] = {
    {1920, 1080, 1.7777778f, 1365, 554},
    {1440, 900, 1.6f, 1228, 486},
    {1024, 768, 1.3333334f, 1024, 384},
    {800, 600, 1.3333334f, 1024, 384},
};

TEST_F(MenuTest, MainMenuButtonsAreCentredInEveryPreset)
{
    for (const Preset& preset : kPresets) {
        SCOPED_TRACE(preset.width);
        UsePreset(preset.width, preset.height, preset.aspect);
        gMenu.Open(Menu::kMainMenu);
        // ASSERT ends the test on a count mismatch, since the per-button checks would then run
        // over the wrong rows.
        ASSERT_EQ(gMenu.buttons.size(), std::size(kMainMenuRows));
        for (const Menu::Button& button : gMenu.buttons) {
            EXPECT_EQ(button.x, preset.mainMenuX) << button.text;
            EXPECT_FALSE(button.hovered);
        }
    }
}

// A wrong sign or row in a table shows as a button off screen or over another.
TEST_F(MenuTest, EveryMenuLiesOnScreenWithoutOverlaps)
{
    // One button per row of the menu's table; outside the sandbox the block menu ends
    // with the level editor's switch.
    const struct {
        int type;
        bool sandbox, editor;
        // Expected count: the block menu has one button past its table's rows except in the
        // sandbox.
        size_t buttons;
    } menus[] = {
        {Menu::kBlockMenu, false, false, std::size(kBlockMenuRows) + 1},
        {Menu::kBlockMenu, false, true, std::size(kBlockMenuRows) + 1},
        {Menu::kBlockMenu, true, false, std::size(kBlockMenuRows)},
        {Menu::kMainMenu, false, false, std::size(kMainMenuRows)},
        {Menu::kSandboxPause, true, false, std::size(kSandboxPauseRows)},
        {Menu::kGamePause, false, false, std::size(kGamePauseRows)},
    };
    for (const Preset& preset : kPresets) {
        UsePreset(preset.width, preset.height, preset.aspect);
        for (const auto& menu : menus) {
            SCOPED_TRACE(testing::Message() << preset.width << " menu " << menu.type << " sandbox " << menu.sandbox);
            // The flags are set before Open because the block menu's last button depends on them.
            gGameState.sandbox = menu.sandbox;
            gGameState.editorMode = menu.editor;
            gMenu.Open(menu.type);
            ASSERT_EQ(gMenu.buttons.size(), menu.buttons);
            for (const Menu::Button& a : gMenu.buttons) {
                EXPECT_GE(a.x, 0) << a.text;
                EXPECT_LE(a.x + a.w, preset.screenWidth) << a.text;
                EXPECT_GE(a.y, 0) << a.text;
                EXPECT_LE(a.y + a.h, 768) << a.text;
                for (const Menu::Button& b : gMenu.buttons) {
                    if (&a == &b)
                        continue;
                    // The comparisons are strict, so edges that touch (a.x + a.w == b.x) count as
                    // an overlap; neighbours need a gap of at least one unit on some axis.
                    const bool apart = a.x + a.w < b.x || b.x + b.w < a.x || a.y + a.h < b.y || b.y + b.h < a.y;
                    EXPECT_TRUE(apart) << a.text << " over " << b.text;
                }
            }
        }
    }
}

TEST_F(MenuTest, BlockMenuEndsWithTheEditorSwitchOutsideTheSandbox)
{
    const struct {
        bool sandbox, editor;
        const char* last;
    } cases[] = {
        {false, false, "Activate Level Editor Mode"},
        {false, true, "Deactivate Level Editor Mode"},
        {true, false, "Resume"},
    };
    for (const auto& c : cases) {
        gGameState.sandbox = c.sandbox;
        gGameState.editorMode = c.editor;
        gMenu.Open(Menu::kBlockMenu);
        // The editor switch's label names the action it would take, so it flips with editorMode;
        // in the sandbox the last row, Resume, ends the menu.
        EXPECT_EQ(gMenu.buttons.back().text, c.last);
        EXPECT_EQ(ButtonNamed("Exit"), nullptr) << "the block menu has no Exit";
    }
}

}  // namespace
