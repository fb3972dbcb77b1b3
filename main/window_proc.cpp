#include "main/window_proc.h"

#include <iterator>
#include <string>

#include "app/key_table.h"
#include "app/running.h"
#include "app/view.h"
#include "game/game_state.h"
#include "menu/menu.h"
#include "platform/messages.h"
#include "render/renderer.h"

namespace {

// Keys of the game mode, by virtual-key code (letters by their upper-case codes).
const struct {
    WPARAM key;
    void (*command)();
} kGameKeys[] = {
    {'P', [] { gGameState.ToggleSpaceMode(); }},
    {'O', [] { gGameState.ToggleAnchorAll(); }},
    {'G', [] { gView.lightingOn = !gView.lightingOn; }},
    {VK_TAB, [] { gRenderer.CycleBufferView(); }},
    {VK_SPACE, [] { gGameState.CycleColour(); }},
    {VK_DELETE, [] { gGameState.DeleteHovered(); }},
    // The lit surface's clear colour, unbounded.
    {'H', [] { gRenderer.controls.surfaceClear[0] += 0.01f; }},
    {'N', [] { gRenderer.controls.surfaceClear[0] -= 0.01f; }},
    {'J', [] { gRenderer.controls.surfaceClear[1] += 0.01f; }},
    {'M', [] { gRenderer.controls.surfaceClear[1] -= 0.01f; }},
    {'Y', [] { gRenderer.controls.surfaceClear[2] += 0.01f; }},
    {'U', [] { gRenderer.controls.surfaceClear[2] -= 0.01f; }},
    {VK_ESCAPE, [] { gMenu.Open(gGameState.sandbox ? Menu::kSandboxPause : Menu::kGamePause); }},
    {VK_F2, [] { gMenu.Open(Menu::kBlockMenu); }},
    // The scene editor; each does nothing outside the level editor.
    {VK_ADD, [] { gGameState.GrowSelectedSprites(); }},
    {VK_SUBTRACT, [] { gGameState.ShrinkSelectedSprites(); }},
    {'R', [] { gGameState.RotateSelectedSpritesRight(); }},
    {'L', [] { gGameState.RotateSelectedSpritesLeft(); }},
    {'I', [] { gGameState.StoreSelectedSpritesHome(); }},
    {'Q', [] { gGameState.SelectNextLayer(); }},
    {'K', [] { gGameState.AnimateSelectedSprites(); }},
    {'W', [] { gGameState.MoveSelectedSprites(10, 0); }},
    {'S', [] { gGameState.MoveSelectedSprites(-10, 0); }},
    {'A', [] { gGameState.MoveSelectedSprites(0, -10); }},
    {'D', [] { gGameState.MoveSelectedSprites(0, 10); }},
};

// The scene editor's new sprites: pictures 1 to 9 on the digits, 10 to 14 on Z to B.
constexpr WPARAM kLetterPictureKeys[] = {'Z', 'X', 'C', 'V', 'B'};
constexpr int kFirstLetterPicture = 10;

// F3 to F12 load "SceneState3.pzl" to "SceneState12.pzl", in every mode; a scene that
// is not there yet is written from the layers on screen.
constexpr float kSceneKeySpeed = 0.01f;

void RunGameKey(WPARAM key)
{
    for (const auto& entry : kGameKeys) {
        if (entry.key == key) {
            entry.command();
            return;
        }
    }
    if (key >= '1' && key <= '9') {
        gGameState.AddChildSprite(static_cast<int>(key - '0'));
        return;
    }
    for (int i = 0; i < static_cast<int>(std::size(kLetterPictureKeys)); ++i) {
        if (kLetterPictureKeys[i] == key) {
            gGameState.AddChildSprite(kFirstLetterPicture + i);
            return;
        }
    }
    if (key >= VK_F3 && key <= VK_F12) {
        const std::string name = "SceneState" + std::to_string(key - VK_F3 + 3) + ".pzl";
        gGameState.LoadScene(name.c_str(), kSceneKeySpeed, false);
    }
}

// Where a mouse message's client pixel lies, in screen units and in world pixels.
float ScreenUnitsX(LPARAM lParam)
{
    return gView.ClientToScreenX(LowWord(lParam));
}

float ScreenUnitsY(LPARAM lParam)
{
    return gView.ClientToScreenY(HighWord(lParam));
}

int WorldX(LPARAM lParam)
{
    return static_cast<int>(gView.ScreenToWorldX(ScreenUnitsX(lParam)));
}

int WorldY(LPARAM lParam)
{
    return static_cast<int>(gView.ScreenToWorldY(ScreenUnitsY(lParam)));
}

void StoreClientSize(LPARAM lParam)
{
    const int width = LowWord(lParam);
    const int height = HighWord(lParam);
    // A minimised window reports no area; the last real size stays for the mouse.
    if (width <= 0 || height <= 0)
        return;
    gView.SetClientSize(width, height);
}

}  // namespace

LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Kept up to date whether a menu is open or not.
    switch (message) {
    case WM_SIZE:
        StoreClientSize(lParam);
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
        gKeyTable.OnKeyMessage(message, wParam);
        break;
    case WM_MOUSEMOVE:
        gView.mouseX = static_cast<int>(ScreenUnitsX(lParam));
        gView.mouseY = static_cast<int>(ScreenUnitsY(lParam));
        break;
    default:
        break;
    }

    // A visible menu takes every other message, closing the window included.
    if (gMenu.visible)
        return gMenu.HandleMessage(window, message, wParam, lParam);

    switch (message) {
    // The window stays: the loop ends after this pass and the game saves on its way out.
    case WM_CLOSE:
    case WM_DESTROY:
        gRunning = false;
        return 0;
    case WM_PAINT:
    case WM_KEYUP:
        return 0;
    case WM_KEYDOWN:
        RunGameKey(wParam);
        return 0;
    case WM_MOUSEMOVE:
        gGameState.OnMouseMove(WorldX(lParam), WorldY(lParam));
        return 0;
    case WM_LBUTTONDOWN:
        gGameState.OnLeftButtonDown(WorldX(lParam), WorldY(lParam));
        return 0;
    case WM_LBUTTONUP:
        gGameState.OnLeftButtonUp(WorldX(lParam), WorldY(lParam));
        return 0;
    case WM_RBUTTONDOWN:
        gGameState.OnRightButtonDown(WorldX(lParam), WorldY(lParam));
        return 0;
    case WM_RBUTTONUP:
        gGameState.OnRightButtonUp();
        return 0;
    // Any wheel notch, either way, is a middle click.
    case WM_MBUTTONUP:
    case WM_MOUSEWHEEL:
        gGameState.OnMiddleButton(WorldX(lParam), WorldY(lParam));
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
