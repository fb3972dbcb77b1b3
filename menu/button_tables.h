#pragma once
// The button tables of every menu, and the block each add-block button adds. Data only,
// so that the art tool draws each button's picture from the row the menu makes the
// button from: the caption is the button's text, the shape the block its click adds.
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "menu/menu.h"
#include "world/block_colours.h"

namespace ButtonTables {

// One button: x is an offset from the screen's centre.
struct ButtonRow {
    const char* text;
    int dx, y;
    int w, h;
    int action;
    uint32_t colour;  // 0x00BBGGRR
    int icon;
};

using namespace BlockColour;

inline constexpr ButtonRow kMainMenuRows[] = {
    {"Start New Game", -128, 200, 256, 85, Menu::kStartGame, kGreen, 20},
    {"Start Sandbox Mode", -128, 300, 256, 85, Menu::kStartSandbox, kBlue, 23},
    {"Exit", -128, 650, 256, 85, Menu::kExit, kRed, 13},
};

inline constexpr ButtonRow kGamePauseRows[] = {
    {"Restart Level", -128, 200, 256, 85, Menu::kReload, kYellow, 21},
    {"Start Sandbox Mode", -128, 300, 256, 85, Menu::kStartSandbox, kBlue, 23},
    {"Resume Game", -128, 550, 256, 85, Menu::kResume, kGreen, 22},
    {"Exit", -128, 650, 256, 85, Menu::kExit, kRed, 13},
};

inline constexpr ButtonRow kSandboxPauseRows[] = {
    {"Reload Sandbox", -281, 200, 256, 85, Menu::kReload, kYellow, 16},
    {"Save Sandbox", 25, 200, 256, 85, Menu::kSave, kBlue, 18},
    {"Sandbox Menu", -128, 300, 256, 85, Menu::kOpenBlockMenu, kGreen, 15},
    {"Start Game Mode", -128, 400, 256, 85, Menu::kStartGame, kBlue, 14},
    {"Resume Sandbox", -128, 550, 256, 85, Menu::kResume, kGreen, 17},
    {"Exit", -128, 650, 256, 85, Menu::kExit, kRed, 13},
};

// Actions 7 to 17 in order: the eleven shapes.
inline constexpr ButtonRow kBlockMenuRows[] = {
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

// The block menu's last button outside the sandbox: the level editor's switch.
inline constexpr ButtonRow kEditorOnRow = {"Activate Level Editor Mode", -128, 700, 256, 64, Menu::kEditorOn, kWhite, 0};
inline constexpr ButtonRow kEditorOffRow = {"Deactivate Level Editor Mode", -128, 700, 256, 64, Menu::kEditorOff,
                                            kRed, 24};

inline constexpr ButtonRow kMessageBoxRow = {"Ok", -128, 650, 256, 85, Menu::kResume, kGreen, 19};

// The shape (of the game's block shapes) and cell count of the block an add action adds.
struct AddedBlock {
    int shape, cells;
};

// Actions 7 to 17, in order.
inline constexpr AddedBlock kAddedBlocks[] = {
    {0, 1}, {0, 2}, {0, 4},          // small, medium, wide
    {3, 3}, {1, 3}, {4, 3}, {2, 3},  // wide up left, up right, down left, down right
    {3, 2}, {1, 2}, {4, 2}, {2, 2},  // small up left, up right, down left, down right
};
static_assert(std::size(kAddedBlocks) == Menu::kAddSmallDownRight - Menu::kAddSmallBlock + 1);

// The block the action adds; null for an action that adds none.
inline const AddedBlock* AddedBlockOf(int action)
{
    if (action < Menu::kAddSmallBlock || action > Menu::kAddSmallDownRight)
        return nullptr;
    return &kAddedBlocks[action - Menu::kAddSmallBlock];
}

// Calls visit on every row of every table.
template <typename Visit>
void ForEachButtonRow(Visit visit)
{
    for (const ButtonRow& row : kMainMenuRows)
        visit(row);
    for (const ButtonRow& row : kGamePauseRows)
        visit(row);
    for (const ButtonRow& row : kSandboxPauseRows)
        visit(row);
    for (const ButtonRow& row : kBlockMenuRows)
        visit(row);
    visit(kEditorOnRow);
    visit(kEditorOffRow);
    visit(kMessageBoxRow);
}

}  // namespace ButtonTables
