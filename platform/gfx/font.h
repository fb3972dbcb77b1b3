#pragma once
// Device fonts: a FontFace's glyphs packed into an atlas texture as they are first
// needed, drawn with the DT_ layout flags.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/font_face.h"
#include "platform/gfx/text_layout.h"
#include "platform/gfx/types.h"

class GfxDevice;
class GfxTexture;

class GfxFont {
public:
    // height is the character cell height in pixels. Null with a reason in error when no
    // face or atlas can be had.
    static std::unique_ptr<GfxFont> Create(GfxDevice* device, int height, const std::string& family,
                                           std::string* error);

    // Puts the characters first..last into the atlas now; false if some failed.
    bool PreloadCharacters(unsigned first, unsigned last);
    // Draws text (DT_CALCRECT only measures, writing the text's rectangle into rect).
    // Returns the text's height.
    int DrawText(const std::string& text, TextRect* rect, unsigned flags, D3DCOLOR colour);

    int Height() const { return face->Height(); }
    int Measure(const char* text, size_t length);
    const std::string& FacePath() const { return face->Path(); }

private:
    struct Glyph {
        bool loaded = false;
        int advance = 0;
        int left = 0, top = 0;
        int width = 0, height = 0;
        int atlasX = 0, atlasY = 0;
    };

    GfxFont() = default;
    const Glyph* Load(unsigned character);

    static constexpr int kAtlasSize = 512;
    GfxDevice* device = nullptr;
    std::unique_ptr<FontFace> face;
    GfxTexture* atlas = nullptr;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    std::vector<Glyph> glyphs;  // by character code, 0..255
};
