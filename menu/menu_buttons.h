#pragma once
#include <vector>

#include "menu/menu.h"

// The buttons of a menu type, centred on cx (half the screen's width in screen units).
// The block menu's last button depends on the mode: none in the sandbox, else the
// level editor's switch. Types other than 0, 2, 4 and 5 give the sandbox pause menu.
std::vector<Menu::Button> MenuButtonsOf(int menuType, int cx, bool sandbox, bool editorMode);
