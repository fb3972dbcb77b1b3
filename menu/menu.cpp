// Opening and closing the menu, its fades and the tutorial windows' fade-in.
#include "menu/menu.h"

#include "app/timer.h"
#include "app/view.h"
#include "game/game_state.h"
#include "menu/menu_buttons.h"
#include "render/renderer.h"

namespace {

constexpr const char* kSandboxWelcome =
    "Welcome to the sandbox. You can play with blocks here without worrying about goals or levels.\n\n"
    "At any time, press esc to access the menu, and press F2 to go directly to the sandbox menu.\n\n"
    "In this mode, you still control blocks by dragging them with the mouse, but now right click drags blocks in "
    "groups. You can change selected block color by pressing space. You can change type by middle clicking. You "
    "can move the camera with the arrow keys. Also, you can delete blocks with the delete key.";

// Half the screen's width in screen units, as the button tables count from it.
int ScreenCentreX()
{
    return gView.ViewWidth() / 2;
}

}  // namespace

bool Menu::Init()
{
    visible = false;
    pausePhysics = false;
    maxAlpha = 0.75f;
    alpha = 0.0f;
    fadeInTime = 0.4f;
    fadeOutTime = 0.2f;
    opening = false;
    closing = false;
    type = kNone;
    return true;
}

void Menu::StartFadeIn()
{
    buttons.clear();
    visible = true;
    opening = true;
    closing = false;
    stamp = Timer::Now();
}

void Menu::Open(int menuType)
{
    type = menuType;
    gGameState.OnMenuOpen();
    StartFadeIn();
    buttons = MenuButtonsOf(menuType, ScreenCentreX(), gGameState.sandbox, gGameState.editorMode);
}

void Menu::Close()
{
    const int closedType = type;
    pausePhysics = false;
    opening = false;
    closing = true;
    stamp = Timer::Now();
    type = kNone;
    // Leaving the main menu by a key starts the game as its first button does.
    if (closedType == kMainMenu)
        gGameState.StartGame();
    gGameState.OnMenuClose();
    buttons.clear();
}

void Menu::ShowMessage()
{
    pausePhysics = true;
    gGameState.OnMenuOpen();
    StartFadeIn();
    message = kSandboxWelcome;
    type = kMessageBox;
    buttons = MessageBoxButtons(ScreenCentreX());
}

void Menu::Update()
{
    if (!visible) {
        // Tutorial windows wait while a menu shows.
        for (TutorialWindow& window : windows)
            window.UpdateFade();
        return;
    }
    // Real time since the fade began, not summed frame deltas.
    const float seconds = static_cast<float>(gTimer.ElapsedSince(stamp));
    if (opening) {
        alpha = seconds / fadeInTime * maxAlpha;
        if (alpha >= maxAlpha) {
            alpha = maxAlpha;
            opening = false;
        }
    } else if (closing) {
        alpha = maxAlpha - seconds / fadeOutTime * maxAlpha;
        if (alpha <= 0.0f) {
            alpha = 0.0f;
            closing = false;
            visible = false;
        }
    }
    gRenderer.SetMenuAlpha(alpha);
}
