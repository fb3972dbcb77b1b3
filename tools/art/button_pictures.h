#pragma once
// What each button picture (Button%i.png, by icon number) shows, read from the menus'
// button tables: the caption is the text of the buttons that show the picture and the
// shape is the block their click adds, so a picture cannot say or show otherwise.
#include <cstdint>
#include <string>
#include <vector>

#include "menu/button_tables.h"

struct ButtonPicture {
    // The buttons' text; where buttons with different texts share the picture, the
    // words their texts begin with. Empty for a number no button uses.
    std::string caption;
    uint32_t colour;  // 0x00BBGGRR, the buttons' colour
    // The block the buttons add; null for buttons that add none.
    const ButtonTables::AddedBlock* block;
};

// By icon number, from 0 to the highest number a button uses.
std::vector<ButtonPicture> ButtonPictures();

// Where a picture's normal face shows the block shape, in picture pixels: the shape is
// scaled to fit and centred in it, the caption stands to its right.
struct PictureArea {
    int left, top, right, bottom;
};
inline constexpr PictureArea kShapeArea = {20, 17, 88, 71};
