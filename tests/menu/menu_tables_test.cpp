// Each menu's buttons against its table, written out here row by row: a moved button, a
// changed action, colour or picture number shows as a row that differs.
#include <vector>

#include "tests/menu/menu_fixture.h"

using testmenu::MenuTest;

namespace {

// Block colours as buttons carry them, 0x00BBGGRR.
constexpr uint32_t kGreen = 0x4A974B, kBlue = 0xAB690D, kYellow = 0x2FCDF5, kRed = 0x1B28C4, kWhite = 0xF2F3F2;

struct Row {
    const char* text;
    int dx;  // left edge from the screen's centre
    int y, w, h;
    int action;
    uint32_t colour;
    int icon;
};

const std::vector<Row> kMainMenu = {
    {"Start New Game", -128, 200, 256, 85, 5, kGreen, 20},
    {"Start Sandbox Mode", -128, 300, 256, 85, 6, kBlue, 23},
    {"Exit", -128, 650, 256, 85, 0, kRed, 13},
};

const std::vector<Row> kGamePause = {
    {"Restart Level", -128, 200, 256, 85, 3, kYellow, 21},
    {"Start Sandbox Mode", -128, 300, 256, 85, 6, kBlue, 23},
    {"Resume Game", -128, 550, 256, 85, 2, kGreen, 22},
    {"Exit", -128, 650, 256, 85, 0, kRed, 13},
};

const std::vector<Row> kSandboxPause = {
    {"Reload Sandbox", -281, 200, 256, 85, 3, kYellow, 16},
    {"Save Sandbox", 25, 200, 256, 85, 1, kBlue, 18},
    {"Sandbox Menu", -128, 300, 256, 85, 4, kGreen, 15},
    {"Start Game Mode", -128, 400, 256, 85, 5, kBlue, 14},
    {"Resume Sandbox", -128, 550, 256, 85, 2, kGreen, 17},
    {"Exit", -128, 650, 256, 85, 0, kRed, 13},
};

const std::vector<Row> kBlockMenuInSandbox = {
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
    {"Save Blocks", -298, 600, 256, 85, 1, kBlue, 3},
    {"Resume", 42, 600, 256, 85, 2, kGreen, 17},
};

std::vector<Row> BlockMenuWith(const Row& last)
{
    std::vector<Row> rows = kBlockMenuInSandbox;
    rows.push_back(last);
    return rows;
}

const std::vector<Row> kBlockMenuInGame =
    BlockMenuWith({"Activate Level Editor Mode", -128, 700, 256, 64, 18, kWhite, 0});
const std::vector<Row> kBlockMenuInEditor =
    BlockMenuWith({"Deactivate Level Editor Mode", -128, 700, 256, 64, 19, kRed, 24});

const std::vector<Row> kMessageBox = {
    {"Ok", -128, 650, 256, 85, 2, kGreen, 19},
};

void ExpectButtons(const std::vector<Row>& expected, int cx)
{
    ASSERT_EQ(gMenu.buttons.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Row& row = expected[i];
        const Menu::Button& button = gMenu.buttons[i];
        SCOPED_TRACE(row.text);
        EXPECT_EQ(button.text, row.text);
        EXPECT_EQ(button.x, cx + row.dx);
        EXPECT_EQ(button.y, row.y);
        EXPECT_EQ(button.w, row.w);
        EXPECT_EQ(button.h, row.h);
        EXPECT_EQ(button.action, row.action);
        EXPECT_EQ(button.colour, row.colour);
        EXPECT_EQ(button.icon, row.icon);
        EXPECT_FALSE(button.hovered);
    }
}

// The 1024-wide presets (centre 512) and the widest (int(1.7777778 x 768) / 2 = 682).
const struct {
    int width, height;
    float aspect;
    int cx;
} kPresets[] = {
    {1024, 768, 1.3333334f, 512},
    {1920, 1080, 1.7777778f, 682},
};

TEST_F(MenuTest, EveryMenuTypeOpensWithItsTable)
{
    const struct {
        int type;
        bool sandbox, editor;
        const std::vector<Row>* rows;
    } menus[] = {
        {0, false, false, &kBlockMenuInGame},
        {0, false, true, &kBlockMenuInEditor},
        {0, true, false, &kBlockMenuInSandbox},
        {2, false, false, &kMainMenu},
        {3, true, false, &kSandboxPause},
        {4, false, false, &kGamePause},
        // Every other type gives the sandbox pause menu; the message box is not opened
        // by type but by its own call.
        {1, false, false, &kSandboxPause},
        {5, true, false, &kSandboxPause},
        {6, false, false, &kSandboxPause},
        {-1, false, false, &kSandboxPause},
    };
    for (const auto& preset : kPresets) {
        UsePreset(preset.width, preset.height, preset.aspect);
        for (const auto& menu : menus) {
            SCOPED_TRACE(testing::Message() << preset.width << " wide, type " << menu.type << ", sandbox "
                                            << menu.sandbox << ", editor " << menu.editor);
            gGameState.sandbox = menu.sandbox;
            gGameState.editorMode = menu.editor;
            gMenu.Open(menu.type);
            EXPECT_EQ(gMenu.type, menu.type);
            ExpectButtons(*menu.rows, preset.cx);
        }
    }
}

TEST_F(MenuTest, MessageBoxHasItsOkButton)
{
    for (const auto& preset : kPresets) {
        SCOPED_TRACE(preset.width);
        UsePreset(preset.width, preset.height, preset.aspect);
        gGameState.sandbox = true;
        gMenu.ShowMessage();
        EXPECT_EQ(gMenu.type, 5);
        ExpectButtons(kMessageBox, preset.cx);
    }
}

}  // namespace
