// The buttons of every menu, made from the button tables.
#include "menu/menu_buttons.h"

#include "menu/button_tables.h"

namespace {

using namespace ButtonTables;

// Turns the row's offset from the screen's centre into an absolute x: with cx 512, a row at dx
// -128 starts at x 384. Every button starts unhovered.
Menu::Button MakeButton(const ButtonRow& row, int cx)
{
    return {cx + row.dx, row.y, row.w, row.h, row.text, row.action, row.colour, row.icon, false};
}

// Buttons keep their table order, which is the order a click tests them in, so the first one
// containing the cursor wins.
template <size_t N>
std::vector<Menu::Button> MakeButtons(const ButtonRow (&rows)[N], int cx)
{
    std::vector<Menu::Button> buttons;
    for (const ButtonRow& row : rows)
        buttons.push_back(MakeButton(row, cx));
    return buttons;
}

}  // namespace

std::vector<Menu::Button> MenuButtonsOf(int menuType, int cx, bool sandbox, bool editorMode)
{
    switch (menuType) {
    // Outside the sandbox, the editor switch follows the thirteen block rows, and editorMode picks
    // whether it turns the editor on or off.
    case Menu::kBlockMenu: {
        std::vector<Menu::Button> buttons = MakeButtons(kBlockMenuRows, cx);
        if (!sandbox)
            buttons.push_back(MakeButton(editorMode ? kEditorOffRow : kEditorOnRow, cx));
        return buttons;
    }
    case Menu::kMainMenu:
        return MakeButtons(kMainMenuRows, cx);
    case Menu::kGamePause:
        return MakeButtons(kGamePauseRows, cx);
    default:
        return MakeButtons(kSandboxPauseRows, cx);
    }
}

std::vector<Menu::Button> MessageBoxButtons(int cx)
{
    return {MakeButton(kMessageBoxRow, cx)};
}
