#pragma once
#include <cstdint>
#include <vector>

#include "game/menu_link.h"

// A button of the open menu as the frame draws it, in screen units.
struct MenuButtonFace {
    int x, y;
    int w, h;
    uint32_t colour;  // 0x00BBGGRR
    int icon;         // a Button%i.png picture, or a panel when that is not loaded
    bool hovered;
};

// What the frame asks of the menu, which sits above it: the menu implements it and
// main points gMenuDrawing at it.
class MenuDrawing {
public:
    // The open menu's buttons, in list order; none while no menu is open.
    virtual std::vector<MenuButtonFace> ButtonFaces() const = 0;
    // Menu::Draw: the menu's texts over the frame, while a menu is visible.
    virtual void Draw() const = 0;

protected:
    ~MenuDrawing() = default;
};

extern MenuDrawing* gMenuDrawing;
