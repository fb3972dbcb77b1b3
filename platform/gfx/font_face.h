#pragma once
// A font face found by family name through fontconfig and rasterised by FreeType, sized
// by its character cell height (ascent plus descent), as Windows sizes fonts.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/image.h"
#include "platform/gfx/text_layout.h"

class FontFace {
public:
    struct Glyph {
        int advance = 0;
        int left = 0, top = 0;  // bitmap offset from the pen on the baseline
        int width = 0, height = 0;
        std::vector<uint8_t> coverage;  // width x height, rows from the top
    };

    // Null with a reason in error when no face of the family can be opened.
    static std::unique_ptr<FontFace> Create(const std::string& family, int height, std::string* error);
    ~FontFace();

    int Height() const { return height; }
    int Ascent() const { return ascent; }
    const std::string& Path() const { return path; }
    // False when the face cannot render the character.
    bool Render(unsigned character, Glyph* glyph) const;

private:
    FontFace() = default;
    struct Handle;
    std::unique_ptr<Handle> handle;
    std::string path;
    int height = 0;
    int ascent = 0;
};

// Lays text out in rect with the DT_ layout flags, measured with the face.
TextLayout LayoutTextWithFace(const FontFace& face, const std::string& text, const TextRect& rect, unsigned flags);
// Draws text into an image with the DT_ layout flags, blending colour (RGBA) by the
// glyphs' coverage. Used to put captions into generated pictures.
void DrawTextOnImage(Image* image, const FontFace& face, const std::string& text, const TextRect& rect,
                     unsigned flags, const uint8_t colour[4]);
