#include "platform/gfx/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

#include "platform/gfx/device.h"

struct GfxFont::FaceHandle {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~FaceHandle()
    {
        if (face != nullptr)
            FT_Done_Face(face);
        if (library != nullptr)
            FT_Done_FreeType(library);
    }
};

namespace {

// The file of the installed face that best stands in for family ("Arial" finds Liberation
// Sans, which has Arial's metrics).
bool FindFace(const std::string& family, std::string* path, int* index)
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (pattern == nullptr)
        return false;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr)
        return false;
    FcChar8* file = nullptr;
    const bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (found) {
        *path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch)
            *index = 0;
    }
    FcPatternDestroy(match);
    return found;
}

}  // namespace

std::unique_ptr<GfxFont> GfxFont::Create(GfxDevice* device, int height, const std::string& family,
                                         std::string* error)
{
    std::unique_ptr<GfxFont> font(new GfxFont());
    font->device = device;
    font->height = height;
    font->face = std::make_unique<FaceHandle>();
    int index = 0;
    if (height <= 0) {
        *error = "font height must be positive";
        return nullptr;
    }
    if (!FindFace(family, &font->facePath, &index)) {
        *error = "no font for " + family;
        return nullptr;
    }
    if (FT_Init_FreeType(&font->face->library) != 0 ||
        FT_New_Face(font->face->library, font->facePath.c_str(), index, &font->face->face) != 0) {
        *error = "cannot open " + font->facePath;
        return nullptr;
    }
    FT_Face face = font->face->face;
    // Scale so that the face's Windows ascent plus descent fill the cell height.
    int ascender = face->ascender;
    int descender = -face->descender;
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        ascender = os2->usWinAscent;
        descender = os2->usWinDescent;
    }
    const double em = static_cast<double>(height) * face->units_per_EM / (ascender + descender);
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(em * 64.0)), 72, 72) != 0) {
        *error = "cannot size " + font->facePath;
        return nullptr;
    }
    font->ascent = static_cast<int>(std::lround(static_cast<double>(ascender) * em / face->units_per_EM));
    font->atlas = device->CreateTexture(kAtlasSize, kAtlasSize, 1, 0, D3DFMT_L8);
    if (font->atlas == nullptr) {
        *error = "no glyph atlas";
        return nullptr;
    }
    std::vector<uint8_t> clear(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    device->UpdateTexture(font->atlas, 0, 0, kAtlasSize, kAtlasSize, clear.data());
    font->glyphs.resize(256);
    return font;
}

GfxFont::~GfxFont() = default;

const GfxFont::Glyph* GfxFont::Load(unsigned character)
{
    if (character >= glyphs.size())
        return nullptr;
    Glyph& glyph = glyphs[character];
    if (glyph.loaded)
        return &glyph;
    FT_Face f = face->face;
    if (FT_Load_Char(f, character, FT_LOAD_RENDER) != 0)
        return nullptr;
    const FT_Bitmap& bitmap = f->glyph->bitmap;
    glyph.advance = static_cast<int>((f->glyph->advance.x + 32) >> 6);
    glyph.left = f->glyph->bitmap_left;
    glyph.top = f->glyph->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    if (glyph.width > 0 && glyph.height > 0) {
        // Shelf packing with a pixel of space around every glyph.
        if (shelfX + glyph.width + 1 > kAtlasSize) {
            shelfX = 0;
            shelfY += shelfHeight + 1;
            shelfHeight = 0;
        }
        if (shelfY + glyph.height + 1 > kAtlasSize)
            return nullptr;
        std::vector<uint8_t> pixels(static_cast<size_t>(glyph.width) * glyph.height);
        for (int row = 0; row < glyph.height; ++row)
            std::copy_n(bitmap.buffer + row * bitmap.pitch, glyph.width, &pixels[static_cast<size_t>(row) * glyph.width]);
        glyph.atlasX = shelfX + 1;
        glyph.atlasY = shelfY + 1;
        device->UpdateTexture(atlas, glyph.atlasX, glyph.atlasY, glyph.width, glyph.height, pixels.data());
        shelfX += glyph.width + 1;
        shelfHeight = std::max(shelfHeight, glyph.height + 1);
    }
    glyph.loaded = true;
    return &glyph;
}

bool GfxFont::PreloadCharacters(unsigned first, unsigned last)
{
    bool all = true;
    for (unsigned c = first; c <= last; ++c)
        all = Load(c) != nullptr && all;
    return all;
}

int GfxFont::Measure(const char* text, size_t length)
{
    int width = 0;
    for (size_t i = 0; i < length; ++i)
        if (const Glyph* glyph = Load(static_cast<unsigned char>(text[i])))
            width += glyph->advance;
    return width;
}

int GfxFont::DrawText(const std::string& text, TextRect* rect, unsigned flags, D3DCOLOR colour)
{
    const TextLayout layout =
        LayoutText(text, *rect, flags, height, [this](const char* s, size_t n) { return Measure(s, n); });
    if (flags & DT_CALCRECT) {
        *rect = layout.bounds;
        return layout.height;
    }
    std::vector<float> corners;
    const float scale = 1.0f / kAtlasSize;
    for (const TextLine& line : layout.lines) {
        int pen = line.x;
        const int baseline = line.y + ascent;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph* glyph = Load(static_cast<unsigned char>(text[i]));
            if (glyph == nullptr)
                continue;
            if (glyph->width > 0) {
                const float x0 = static_cast<float>(pen + glyph->left);
                const float y0 = static_cast<float>(baseline - glyph->top);
                const float x1 = x0 + glyph->width;
                const float y1 = y0 + glyph->height;
                const float u0 = glyph->atlasX * scale;
                const float v0 = glyph->atlasY * scale;
                const float u1 = (glyph->atlasX + glyph->width) * scale;
                const float v1 = (glyph->atlasY + glyph->height) * scale;
                const float quad[] = {x0, y0, u0, v0, x1, y0, u1, v0, x1, y1, u1, v1,
                                      x0, y0, u0, v0, x1, y1, u1, v1, x0, y1, u0, v1};
                corners.insert(corners.end(), std::begin(quad), std::end(quad));
            }
            pen += glyph->advance;
        }
    }
    const int clip[4] = {rect->left, rect->top, rect->right, rect->bottom};
    device->DrawTextQuads(atlas, corners, colour, (flags & DT_NOCLIP) ? nullptr : clip);
    return layout.height;
}
