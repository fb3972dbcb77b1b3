// The menu's texts over the frame: credits, code libraries, help lines, the message box,
// the labels of buttons without a picture, and the tutorial windows without one.
#include <algorithm>

#include "app/view.h"
#include "game/game_state.h"
#include "menu/menu.h"
#include "render/renderer.h"

namespace {

struct TextLine {
    int y;
    const char* text;
};

// The credits at x 10: a heading, then its lines, 16 units apart. The project is
// credited by role.
constexpr TextLine kCredits[] = {
    {318, "Design:"},
    {334, "The studio's game designer"},
    {350, "The studio's level designer"},
    {366, "The studio's interface designer"},
    {398, "Art:"},
    {414, "The studio's lead artist"},
    {430, "The studio's background artist"},
    {462, "Code:"},
    {478, "The studio's lead engineer"},
    {494, "The studio's gameplay engineer"},
    {526, "Aditional Code:"},
    {542, "The studio's platform engineer"},
    {574, "Producers:"},
    {590, "The studio's producer"},
    {606, "The studio's associate producer"},
    {638, "Music:"},
    {654, "The studio's composer"},
    {686, "Sound Design:"},
    {702, "The studio's sound designer"},
    {734, "Aditional Sound Design:"},
    {750, "The studio's audio engineer"},
};

constexpr const char* kCodeLibraries =
    "Code Libraries:\n Box2d Physics\n OpenGL 3.3\n OpenAL Audio\n Ogg Vorbis Decoder";

// The block menu's help at x 10, outside the sandbox and in it.
constexpr TextLine kLevelHelp[] = {
    {58, "Once you activate level editor mode:"},
    {74, "Change block color by selecting and pressing space."},
    {90, "Delete blocks by selecting and pressing delete."},
    {106, "You can control the camera with the arrow keys."},
    {122, "You can change block type by middle clicking."},
    {138, "You can move stone blocks."},
    {154, "Saving the blocks will permanantly overwrite your default level."},
    {170, "You may want to back up GameState.pzl before making changes."},
};
constexpr TextLine kSandboxHelp[] = {
    {90, "Press F2 to go to this menu directly."},
    {106, "Change block color by selecting and pressing space."},
    {122, "Delete blocks by selecting and pressing delete."},
    {138, "You can control the camera with the arrow keys."},
    {154, "You can change block type by middle clicking."},
    {170, "You can move stone blocks."},
};
// The scene editor's keys at x 620, in every block menu.
constexpr TextLine kSceneEditorHelp[] = {
    {50, "Add child to selected Sprite with 1-9"},
    {66, "Change sprite size with +/-"},
    {82, "Rotate sprite size with L/R"},
    {98, "Load scene from file with F3-F9 or save in assets.blockstates"},
    {114, "Delete sprites by selecting and pressing delete"},
    {130, "Save position/size with S. Move and press K"},
};

// The 1024 x 768 text screen is narrower than the screen-unit space of the wide presets:
// boxes placed in screen units are scaled across so their text lands on them.
int ToTextX(float x)
{
    return static_cast<int>(x * View::kTextWidth / static_cast<float>(gView.ViewWidth()));
}

void DrawCentredInScreenBox(float left, float top, float right, float bottom, const std::string& text)
{
    gRenderer.DrawTextBoxCentred(ToTextX(left), static_cast<int>(top), ToTextX(right), static_cast<int>(bottom),
                                 "%s", text.c_str());
}

template <size_t N>
void DrawLines(int x, const TextLine (&lines)[N])
{
    for (const TextLine& line : lines)
        gRenderer.DrawTextSmall(x, line.y, "%s", line.text);
}

// The border of a tutorial window is black, its opacity 1/0.6 of the window's, at most full.
constexpr float kBorderAlphaScale = 1.6666666f;

}  // namespace

std::vector<MenuButtonFace> Menu::ButtonFaces() const
{
    std::vector<MenuButtonFace> faces;
    for (const Button& button : buttons)
        faces.push_back({button.x, button.y, button.w, button.h, button.colour, button.icon, button.hovered});
    return faces;
}

void Menu::Draw() const
{
    if (!visible)
        return;
    DrawLines(10, kCredits);
    gRenderer.DrawTextBoxSmallRight(800, 500, 1014, 760, "%s", kCodeLibraries);
    if (type == kBlockMenu) {
        if (gGameState.sandbox)
            DrawLines(10, kSandboxHelp);
        else
            DrawLines(10, kLevelHelp);
        DrawLines(620, kSceneEditorHelp);
    }
    if (type == kMessageBox)
        gRenderer.DrawTextBoxCentred(312, 200, 712, 600, "%s", message.c_str());
    for (const Button& button : buttons)
        button.DrawLabel();
}

void Menu::Button::DrawLabel() const
{
    // A button with its picture carries its caption there.
    if (gRenderer.HasButtonTexture(static_cast<unsigned>(icon)))
        return;
    DrawCentredInScreenBox(static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w),
                           static_cast<float>(y + h), text);
}

void Menu::DrawTutorialWindow(const TutorialWindow& window) const
{
    // Past alpha 0.6 the product passes 255; the border stays fully black from there.
    const int borderAlpha = std::min(255, static_cast<int>(window.alpha * kBorderAlphaScale * 255.0f));
    const uint32_t colour = static_cast<uint32_t>(borderAlpha) << 24;
    const float x = static_cast<float>(window.x), y = static_cast<float>(window.y);
    const float w = static_cast<float>(window.w), h = static_cast<float>(window.h);
    gRenderer.AddLine(x, y, x + w, y, colour);
    gRenderer.AddLine(x, y, x, y + h, colour);
    gRenderer.AddLine(x, y + h, x + w, y + h, colour);
    gRenderer.AddLine(x + w, y, x + w, y + h, colour);
    // Fixed in the level: the text moves with the window as the view scrolls.
    const float left = x - gView.cameraX, top = y - gView.cameraY;
    DrawCentredInScreenBox(left, top, left + w, top + h, window.text);
}
