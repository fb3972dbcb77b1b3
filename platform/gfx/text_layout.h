#pragma once
// Placement of text lines in a rectangle by the DT_ flags of the Windows DrawText family:
// explicit line breaks, word wrapping, horizontal and vertical alignment and measuring.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

enum : unsigned {
    DT_TOP = 0x0,
    DT_LEFT = 0x0,
    DT_CENTER = 0x1,
    DT_RIGHT = 0x2,
    DT_VCENTER = 0x4,
    DT_BOTTOM = 0x8,
    DT_WORDBREAK = 0x10,
    DT_SINGLELINE = 0x20,
    DT_NOCLIP = 0x100,
    DT_CALCRECT = 0x400,
};

struct TextRect {
    int left, top, right, bottom;
};

struct TextLine {
    size_t begin, end;  // byte range of the line in the text
    int x, y;           // top-left corner of the line
    int width;
};

struct TextLayout {
    std::vector<TextLine> lines;
    // DT_CALCRECT: the rectangle's left and top with the size of the text.
    TextRect bounds;
    // Height of the text block.
    int height;
};

// Width in pixels of length bytes of text.
using TextMeasure = std::function<int(const char* text, size_t length)>;

// Lays out text in rect: lines break at '\n' (unless DT_SINGLELINE) and, with
// DT_WORDBREAK, between words that would pass the right edge (a word longer than the
// width keeps a line of its own). DT_CENTER/DT_RIGHT align each line, DT_VCENTER/DT_BOTTOM
// the whole block; every line is lineHeight high.
TextLayout LayoutText(const std::string& text, const TextRect& rect, unsigned flags, int lineHeight,
                      const TextMeasure& measure);
