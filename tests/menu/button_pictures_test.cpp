// The button pictures the art tool drew into the build's assets against the menus: a
// block button's picture shows the block its click adds, and every picture's caption is
// the text of the buttons that show it, in an ink that reads on the button's colour.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string>

#include "button_pictures.h"
#include "menu/button_tables.h"
#include "platform/gfx/image.h"
#include "tests/menu/menu_fixture.h"
#include "world/block.h"
#include "world/block_colours.h"
#include "world/connect_point.h"
#include "world/structure.h"

using testmenu::MenuTest;

namespace {

Image LoadButtonPicture(int icon)
{
    const char* build = std::getenv("SKYMENDER_BUILD_DIR");
    EXPECT_NE(build, nullptr);
    Image image;
    std::string error;
    EXPECT_TRUE(LoadPng(std::string(build ? build : ".") + "/assets/images/Button" + std::to_string(icon) + ".png",
                        &image, &error))
        << error;
    return image;
}

// The block's body in a picture is opaque white.
bool Filled(const Image& image, int x, int y)
{
    const uint8_t* p = image.Pixel(x, y);
    return p[0] >= 235 && p[1] >= 235 && p[2] >= 235 && p[3] >= 250;
}

float DistanceToSegment(float x, float y, const BoundPoint& a, const BoundPoint& b)
{
    const float ex = b.x - a.x, ey = b.y - a.y;
    const float t = std::clamp(((x - a.x) * ex + (y - a.y) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
    return std::hypot(x - (a.x + t * ex), y - (a.y + t * ey));
}

bool InsideOutline(float x, float y, const std::vector<BoundPoint>& outline)
{
    bool inside = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const BoundPoint& a = outline[i];
        const BoundPoint& b = outline[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Distance (block pixels) from a point to the nearest outline edge or seam between cells.
float DistanceToLines(float x, float y, const Block& block)
{
    float nearest = 1e9f;
    for (size_t i = 0; i < block.outline.size(); ++i)
        nearest = std::min(nearest, DistanceToSegment(x, y, block.outline[i],
                                                      block.outline[(i + 1) % block.outline.size()]));
    for (const ConnectPoint* cell : block.cells)
        if (cell->x > 0)
            nearest = std::min(nearest, std::fabs(x - static_cast<float>(cell->x)));
    return nearest;
}

// Compares the filled pixels of the picture's block area with the block: the area's
// filled pixels are mapped onto the block's bounds, and every pixel clear of the block's
// edges and seams must be filled exactly where the block is.
void ExpectPictureShows(const Image& image, const Block& block)
{
    const PictureArea area = kShapeArea;
    int left = area.right, top = area.bottom, right = area.left - 1, bottom = area.top - 1;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (Filled(image, x, y)) {
                left = std::min(left, x);
                top = std::min(top, y);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    ASSERT_LT(left, right) << "no block in the picture";
    float length = 0.0f;
    for (const BoundPoint& point : block.outline)
        length = std::max(length, point.x);
    const float height = ConnectPoint::kHeight;
    const float width = static_cast<float>(right + 1 - left), tall = static_cast<float>(bottom + 1 - top);
    // A block of another cell count shows in other proportions.
    EXPECT_NEAR(width / tall, length / height, 0.12f * length / height) << "proportions";

    const float pixelsPerUnit = width / length;
    constexpr float kMarginPixels = 4.5f;
    int inside = 0, outside = 0, wrong = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const float bx = (x + 0.5f - left) / width * length;
            const float by = (y + 0.5f - top) / tall * height;
            if (DistanceToLines(bx, by, block) * pixelsPerUnit < kMarginPixels)
                continue;
            const bool expected = InsideOutline(bx, by, block.outline);
            (expected ? inside : outside) += 1;
            if (Filled(image, x, y) != expected)
                ++wrong;
        }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(wrong, 0) << "of " << inside << " pixels on the block and " << outside << " off it";
}

TEST_F(MenuTest, EachBlockButtonsPictureShowsTheBlockItAdds)
{
    gMenu.Open(Menu::kBlockMenu);
    int blockButtons = 0;
    for (const Menu::Button& button : std::vector<Menu::Button>(gMenu.buttons)) {
        if (ButtonTables::AddedBlockOf(button.action) == nullptr)
            continue;
        SCOPED_TRACE(button.text);
        ++blockButtons;
        // A spot of its own for each block: new blocks do not heap up at one spot.
        gView.cameraX = 200.0f * blockButtons;
        const size_t before = gGameState.structures.size();
        button.DoAction();
        ASSERT_EQ(gGameState.structures.size(), before + 1);
        ExpectPictureShows(LoadButtonPicture(button.icon), *gGameState.structures.back()->blocks.front());
    }
    const auto rowsAddingABlock = std::count_if(std::begin(ButtonTables::kBlockMenuRows),
                                                std::end(ButtonTables::kBlockMenuRows),
                                                [](const ButtonTables::ButtonRow& row) { return row.BlockAdded(); });
    EXPECT_EQ(blockButtons, rowsAddingABlock) << "a block button the menu left out";
}

// Every button of every menu and mode, with the message box's.
std::vector<Menu::Button> EveryButton()
{
    std::vector<Menu::Button> buttons;
    const struct {
        int type;
        bool sandbox, editor;
    } menus[] = {{0, false, false}, {0, false, true}, {0, true, false}, {2, false, false}, {3, true, false},
                 {4, false, false}};
    for (const auto& menu : menus) {
        gGameState.sandbox = menu.sandbox;
        gGameState.editorMode = menu.editor;
        gMenu.Open(menu.type);
        buttons.insert(buttons.end(), gMenu.buttons.begin(), gMenu.buttons.end());
    }
    gMenu.ShowMessage();
    buttons.insert(buttons.end(), gMenu.buttons.begin(), gMenu.buttons.end());
    return buttons;
}

// A caption is the button's text. Only where buttons with different texts share one
// picture ("Resume" and "Resume Sandbox") can it be no more than the words both begin with.
TEST_F(MenuTest, EveryButtonPictureIsCaptionedWithItsButtonsText)
{
    const std::vector<ButtonPicture> pictures = ButtonPictures();
    const std::vector<Menu::Button> buttons = EveryButton();
    for (const Menu::Button& button : buttons) {
        SCOPED_TRACE(button.text);
        ASSERT_LT(static_cast<size_t>(button.icon), pictures.size());
        const std::string& caption = pictures[button.icon].caption;
        const bool shared = std::any_of(buttons.begin(), buttons.end(), [&](const Menu::Button& other) {
            return other.icon == button.icon && other.text != button.text;
        });
        if (!shared) {
            EXPECT_EQ(caption, button.text);
            continue;
        }
        EXPECT_FALSE(caption.empty());
        EXPECT_EQ(button.text.rfind(caption, 0), 0u) << caption;
        EXPECT_TRUE(button.text.size() == caption.size() || button.text[caption.size()] == ' ') << caption;
    }
    // The captions the player reads on the block and editor buttons.
    for (const char* text : {"Small Block", "Medium Block", "Wide Block", "Activate Level Editor Mode",
                             "Deactivate Level Editor Mode", "Resume Game", "Ok"}) {
        const auto button = std::find_if(buttons.begin(), buttons.end(),
                                         [&](const Menu::Button& b) { return b.text == text; });
        ASSERT_NE(button, buttons.end()) << text;
        EXPECT_EQ(pictures[button->icon].caption, text);
    }
}

// The ink a caption is written in: dark on the light colours, white on the dark ones, so
// it reads on either face of the button.
const struct {
    uint32_t colour;
    const char* name;
    bool darkInk;
} kInks[] = {
    {BlockColour::kWhite, "white", true}, {BlockColour::kYellow, "yellow", true},
    {BlockColour::kBlue, "blue", false},  {BlockColour::kRed, "red", false},
    {BlockColour::kGreen, "green", false},
};

// The caption's pixels of a picture's face in the ink's colours: the dark ink's, darker
// than any button colour, and white.
struct InkCount {
    int dark = 0, white = 0;
};

// Counts them inside the face (its top edge at faceTop), clear of its border and of the
// block a block button shows left of its caption.
InkCount CountInk(const Image& image, int faceTop, bool showsABlock)
{
    InkCount count;
    const int left = showsABlock ? kShapeArea.right + 4 : 28;
    for (int y = faceTop + 10; y < faceTop + 68; ++y)
        for (int x = left; x < 228; ++x) {
            const uint8_t* p = image.Pixel(x, y);
            count.dark += std::max({p[0], p[1], p[2]}) < 90;
            count.white += std::min({p[0], p[1], p[2]}) >= 235;
        }
    return count;
}

TEST_F(MenuTest, EveryCaptionIsWrittenInTheInkThatReadsOnItsButtonsColour)
{
    std::vector<int> checked;
    std::vector<uint32_t> colours;
    for (const Menu::Button& button : EveryButton()) {
        if (std::find(checked.begin(), checked.end(), button.icon) != checked.end())
            continue;
        checked.push_back(button.icon);
        colours.push_back(button.colour);
        const auto ink = std::find_if(std::begin(kInks), std::end(kInks),
                                      [&](const auto& entry) { return entry.colour == button.colour; });
        ASSERT_NE(ink, std::end(kInks)) << button.text << ": a button colour without an ink";
        SCOPED_TRACE(button.text + " on " + ink->name);
        const Image image = LoadButtonPicture(button.icon);
        // Actions 7 to 17 add a block each.
        const bool showsABlock = button.action >= 7 && button.action <= 17;
        for (const int faceTop : {5, 90}) {
            const InkCount count = CountInk(image, faceTop, showsABlock);
            if (ink->darkInk) {
                EXPECT_GT(count.dark, 30) << "face at " << faceTop << ": no dark caption";
                // A white button's own body is white.
                if (button.colour != BlockColour::kWhite) {
                    EXPECT_EQ(count.white, 0) << "face at " << faceTop << ": white writing";
                }
            } else {
                EXPECT_GT(count.white, 30) << "face at " << faceTop << ": no white caption";
                EXPECT_EQ(count.dark, 0) << "face at " << faceTop << ": dark writing";
            }
        }
    }
    // Each colour's rule was seen on a picture.
    for (const auto& ink : kInks)
        EXPECT_NE(std::find(colours.begin(), colours.end(), ink.colour), colours.end()) << ink.name;
}

}  // namespace
