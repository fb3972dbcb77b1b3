// The menu's answer to every window message while it is visible, and the buttons' actions.
#include "app/log.h"
#include "app/running.h"
#include "app/view.h"
#include "game/game_state.h"
#include "menu/button_tables.h"
#include "menu/menu.h"
#include "platform/messages.h"
#include "render/renderer.h"
#include "world/physics.h"

namespace {

// New blocks appear this far right of and below the view's top-left corner.
constexpr float kNewBlockInset = 20.0f;

const char* CurrentMapFile()
{
    return gGameState.sandbox ? GameState::kSandboxFile : GameState::kLevelFile;
}

void SaveCurrentMap()
{
    // A failed save has said so on screen; only a written file is reported as saved.
    const char* file = CurrentMapFile();
    if (gGameState.SaveBlocks(file))
        gLog.Print(Log::kFile | Log::kScreen, "Dumped Block Configuration to \"%s\"", file);
}

void ReloadCurrentMap()
{
    // A map that cannot be read leaves the map empty: the old bodies are gone.
    gGameState.ReloadBlocks(CurrentMapFile());
    gGameState.victory = false;
    gGameState.StartLevel();
    gMenu.Close();
    gPhysics.ResetHero();
}

void AddBlock(const ButtonTables::AddedBlock& block)
{
    gGameState.AddBlock(block.shape, block.cells, gView.ScreenToWorldX(kNewBlockInset),
                        gView.ScreenToWorldY(kNewBlockInset));
}

// A mouse message's client pixel in screen units, scaled by the current client size so
// that a resized window still hits its buttons.
int CursorX(LPARAM lParam)
{
    return static_cast<int>(gView.ClientToScreenX(LowWord(lParam)));
}

int CursorY(LPARAM lParam)
{
    return static_cast<int>(gView.ClientToScreenY(HighWord(lParam)));
}

}  // namespace

bool Menu::Button::Contains(int cursorX, int cursorY) const
{
    // Unsigned, so a cursor left of or above the screen is on no button.
    const auto cx = static_cast<unsigned>(cursorX), cy = static_cast<unsigned>(cursorY);
    const auto left = static_cast<unsigned>(x), top = static_cast<unsigned>(y);
    return left <= cx && cx <= left + static_cast<unsigned>(w) && top <= cy && cy <= top + static_cast<unsigned>(h);
}

void Menu::Button::DoAction() const
{
    const int what = action;
    switch (what) {
    case kExit:
        // The loop ends after this pass, before the quit message is taken.
        PostQuitMessage(0);
        gRunning = false;
        break;
    case kSave:
        SaveCurrentMap();
        break;
    case kReload:
        ReloadCurrentMap();
        break;
    case kOpenBlockMenu:
        gMenu.Open(kBlockMenu);
        break;
    case kStartGame:
        gGameState.StartGame();
        // Already started: closing must not start it again as leaving the main menu does.
        gMenu.type = kNone;
        gMenu.Close();
        break;
    case kStartSandbox:
        gGameState.StartSandbox();
        break;
    case kEditorOn:
    case kEditorOff:
        gGameState.SetEditorMode(what == kEditorOn);
        gMenu.Close();
        break;
    default:
        if (const ButtonTables::AddedBlock* block = ButtonTables::AddedBlockOf(what))
            AddBlock(*block);
        else
            gMenu.Close();
        break;
    }
}

LRESULT Menu::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY:
    case WM_CLOSE:
        gRunning = false;
        return 0;
    case WM_KEYDOWN:
        // Only these keys work under a menu; no game key does.
        if (wParam == VK_TAB)
            gRenderer.CycleBufferView();
        else if (wParam == VK_ESCAPE || wParam == VK_F2)
            Close();
        else if (wParam == 'G')
            gView.lightingOn = !gView.lightingOn;
        return 0;
    case WM_MOUSEMOVE: {
        const int cursorX = CursorX(lParam), cursorY = CursorY(lParam);
        for (Button& button : buttons)
            button.hovered = button.Contains(cursorX, cursorY);
        return 0;
    }
    case WM_LBUTTONUP: {
        const int cursorX = CursorX(lParam), cursorY = CursorY(lParam);
        for (const Button& button : buttons) {
            if (button.Contains(cursorX, cursorY)) {
                // The action may rebuild or erase the list: run it on a copy and stop walking.
                const Button pressed = button;
                pressed.DoAction();
                return 1;
            }
        }
        return 0;
    }
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
