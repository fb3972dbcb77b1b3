#pragma once
#include <vector>

#include "menu/menu.h"

// The buttons of a menu type, centred on cx (half the screen's width in screen units).
// The block menu's last button depends on the mode: none in the sandbox, else the
// level editor's switch. Every type other than 0, 2 and 4 gives the sandbox pause menu:
// the message box is shown by its own call, not opened by type.
std::vector<Menu::Button> MenuButtonsOf(int menuType, int cx, bool sandbox, bool editorMode);
// The message box's one button.
std::vector<Menu::Button> MessageBoxButtons(int cx);
