// The button tables of every menu.
#include "menu/menu_buttons.h"

#include "world/block_colours.h"

namespace {

using namespace BlockColour;

// One button: x is an offset from the screen's centre.
struct ButtonRow {
    const char* text;
    int dx, y;
    int w, h;
    int action;
    uint32_t colour;
    int icon;
};

constexpr ButtonRow kMainMenuRows[] = {
    {"Start New Game", -128, 200, 256, 85, Menu::kStartGame, kGreen, 20},
    {"Start Sandbox Mode", -128, 300, 256, 85, Menu::kStartSandbox, kBlue, 23},
    {"Exit", -128, 650, 256, 85, Menu::kExit, kRed, 13},
};

constexpr ButtonRow kGamePauseRows[] = {
    {"Restart Level", -128, 200, 256, 85, Menu::kReload, kYellow, 21},
    {"Start Sandbox Mode", -128, 300, 256, 85, Menu::kStartSandbox, kBlue, 23},
    {"Resume Game", -128, 550, 256, 85, Menu::kResume, kGreen, 22},
    {"Exit", -128, 650, 256, 85, Menu::kExit, kRed, 13},
};

constexpr ButtonRow kSandboxPauseRows[] = {
    {"Reload Sandbox", -281, 200, 256, 85, Menu::kReload, kYellow, 16},
    {"Save Sandbox", 25, 200, 256, 85, Menu::kSave, kBlue, 18},
    {"Sandbox Menu", -128, 300, 256, 85, Menu::kOpenBlockMenu, kGreen, 15},
    {"Start Game Mode", -128, 400, 256, 85, Menu::kStartGame, kBlue, 14},
    {"Resume Sandbox", -128, 550, 256, 85, Menu::kResume, kGreen, 17},
    {"Exit", -128, 650, 256, 85, Menu::kExit, kRed, 13},
};

// Actions 7 to 17 in order: the eleven shapes.
constexpr ButtonRow kBlockMenuRows[] = {
    {"Small Block", -221, 200, 127, 42, 7, kBlue, 4},
    {"Medium Block", -63, 200, 127, 42, 8, kBlue, 1},
    {"Wide Block", 95, 200, 127, 42, 9, kBlue, 9},
    {"Wide Up Left", -145, 275, 127, 42, 10, kYellow, 11},
    {"Wide Up Right", 19, 275, 127, 42, 11, kYellow, 12},
    {"Wide Down Left", -145, 350, 127, 42, 12, kYellow, 10},
    {"Wide Down Right", 19, 350, 127, 42, 13, kYellow, 25},
    {"Small Up Left", -145, 450, 127, 42, 14, kRed, 7},
    {"Small Up Right", 19, 450, 127, 42, 15, kRed, 8},
    {"Small Down Left", -145, 525, 127, 42, 16, kRed, 5},
    {"Small Down Right", 19, 525, 127, 42, 17, kRed, 6},
    {"Save Blocks", -298, 600, 256, 85, Menu::kSave, kBlue, 3},
    {"Resume", 42, 600, 256, 85, Menu::kResume, kGreen, 17},
};

constexpr ButtonRow kEditorOnRow = {"Activate Level Editor Mode", -128, 700, 256, 64, Menu::kEditorOn, kWhite, 0};
constexpr ButtonRow kEditorOffRow = {"Deactivate Level Editor Mode", -128, 700, 256, 64, Menu::kEditorOff, kRed,
                                     24};

constexpr ButtonRow kMessageBoxRow = {"Ok", -128, 650, 256, 85, Menu::kResume, kGreen, 19};

Menu::Button MakeButton(const ButtonRow& row, int cx)
{
    return {cx + row.dx, row.y, row.w, row.h, row.text, row.action, row.colour, row.icon, false};
}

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
