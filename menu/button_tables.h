#pragma once
// The button tables of every menu; an add-block button's row carries the block it adds.
// Data only, so that the art tool draws each button's picture from the row the menu makes
// the button from: the caption is the button's text, the shape the block its click adds.
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "game/block_shapes.h"
#include "menu/menu.h"
#include "world/block_colours.h"

namespace ButtonTables {

// The block an add-block button adds: its shape (an index into the game's block shapes)
// and its cell count. Every other button adds none: no cells.
struct AddedBlock {
    int shape, cells;
};

// One button: x is an offset from the screen's centre.
struct ButtonRow {
    const char* text;
    int dx, y;
    int w, h;
    int action;
    uint32_t colour;  // 0x00BBGGRR
    int icon;
    AddedBlock adds = {0, 0};

    // The block the button adds; null for a button that adds none.
    constexpr const AddedBlock* BlockAdded() const { return adds.cells > 0 ? &adds : nullptr; }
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

// Actions 7 to 17: the eleven blocks, each with its shape (game/block_shapes.h) and
// cell count.
inline constexpr ButtonRow kBlockMenuRows[] = {
    {"Small Block", -221, 200, 127, 42, 7, kBlue, 4, {0, 1}},
    {"Medium Block", -63, 200, 127, 42, 8, kBlue, 1, {0, 2}},
    {"Wide Block", 95, 200, 127, 42, 9, kBlue, 9, {0, 4}},
    {"Wide Up Left", -145, 275, 127, 42, 10, kYellow, 11, {3, 3}},
    {"Wide Up Right", 19, 275, 127, 42, 11, kYellow, 12, {1, 3}},
    {"Wide Down Left", -145, 350, 127, 42, 12, kYellow, 10, {4, 3}},
    {"Wide Down Right", 19, 350, 127, 42, 13, kYellow, 25, {2, 3}},
    {"Small Up Left", -145, 450, 127, 42, 14, kRed, 7, {3, 2}},
    {"Small Up Right", 19, 450, 127, 42, 15, kRed, 8, {1, 2}},
    {"Small Down Left", -145, 525, 127, 42, 16, kRed, 5, {4, 2}},
    {"Small Down Right", 19, 525, 127, 42, 17, kRed, 6, {2, 2}},
    {"Save Blocks", -298, 600, 256, 85, Menu::kSave, kBlue, 3},
    {"Resume", 42, 600, 256, 85, Menu::kResume, kGreen, 17},
};

// The block menu's last button outside the sandbox: the level editor's switch.
inline constexpr ButtonRow kEditorOnRow = {"Activate Level Editor Mode", -128, 700, 256, 64, Menu::kEditorOn, kWhite, 0};
inline constexpr ButtonRow kEditorOffRow = {"Deactivate Level Editor Mode", -128, 700, 256, 64, Menu::kEditorOff,
                                            kRed, 24};

inline constexpr ButtonRow kMessageBoxRow = {"Ok", -128, 650, 256, 85, Menu::kResume, kGreen, 19};

// The block the action adds, from the block menu's row with that action; null for an
// action that adds none.
constexpr const AddedBlock* AddedBlockOf(int action)
{
    for (const ButtonRow& row : kBlockMenuRows)
        if (row.action == action)
            return row.BlockAdded();
    return nullptr;
}

// Each block row adds one of the game's shapes and has an action of its own, so a click
// adds the block its row (and its picture) shows. Rows are compared by index, not by
// address: the sanitizer build cannot compare addresses at compile time.
constexpr bool BlockRowsAreSound()
{
    for (size_t i = 0; i < std::size(kBlockMenuRows); ++i) {
        const ButtonRow& row = kBlockMenuRows[i];
        const bool adds = row.adds.cells > 0;
        if (adds && (row.adds.shape < 0 || row.adds.shape >= static_cast<int>(std::size(kBlockShapes))))
            return false;
        for (size_t j = 0; j < i; ++j)
            if (kBlockMenuRows[j].action == row.action && (adds || kBlockMenuRows[j].adds.cells > 0))
                return false;
    }
    return true;
}
static_assert(BlockRowsAreSound());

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
