/*
 * FontFace finds a font file for a family through fontconfig and opens it with FreeType. It sizes
 * the face so that ascent plus descent equals the requested cell height, and Render then
 * rasterises one character at a time into a Glyph's coverage. Handle holds the FreeType library
 * and face and releases them when the FontFace goes. LayoutTextWithFace and DrawTextOnImage use a
 * face without any atlas. They render each character afresh, and DrawTextOnImage blends the
 * coverage straight into an RGBA Image.
 */
#include "platform/gfx/font_face.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>

// Keeps FreeType's types out of the header, which only declares Handle.
struct FontFace::Handle {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Handle()
    {
        // The face goes before the library that made it; either may still be null when Create
        // stopped early.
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
    // Configuration and default substitution fill the pattern in before matching.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr)
        return false;
    FcChar8* file = nullptr;
    // The file string belongs to match, so it is copied into path before match is destroyed.
    const bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (found) {
        *path = reinterpret_cast<const char*>(file);
        // A match without an index opens face 0 of the file.
        if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch)
            *index = 0;
    }
    FcPatternDestroy(match);
    return found;
}

}  // namespace

std::unique_ptr<FontFace> FontFace::Create(const std::string& family, int height, std::string* error)
{
    // Refused before any lookup; a zero height would also make the em size zero.
    if (height <= 0) {
        *error = "font height must be positive";
        return nullptr;
    }
    std::unique_ptr<FontFace> font(new FontFace());
    font->height = height;
    // Made before the lookup, so every early return frees whatever FreeType objects were opened
    // through Handle's destructor.
    font->handle = std::make_unique<Handle>();
    int index = 0;
    if (!FindFace(family, &font->path, &index)) {
        *error = "no font for " + family;
        return nullptr;
    }
    if (FT_Init_FreeType(&font->handle->library) != 0 ||
        FT_New_Face(font->handle->library, font->path.c_str(), index, &font->handle->face) != 0) {
        *error = "cannot open " + font->path;
        return nullptr;
    }
    FT_Face face = font->handle->face;
    // FreeType's descender is negative, so it is negated into a positive depth.
    int ascender = face->ascender;
    int descender = -face->descender;
    // When the face has an OS/2 table, its Windows ascent and descent replace the generic metrics.
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        ascender = os2->usWinAscent;
        descender = os2->usWinDescent;
    }
    // Solves for the em size that makes the cell equal height: 16 pixels, 2048 units per em,
    // ascent 1854 and descent 434 give 16 × 2048 / 2288 ≈ 14.32 pixels.
    const double em = static_cast<double>(height) * face->units_per_EM / (ascender + descender);
    // FreeType takes 26.6 fixed point, and at 72 dpi a point is a pixel: 14.32 × 64 ≈ 917.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(em * 64.0)), 72, 72) != 0) {
        *error = "cannot size " + font->path;
        return nullptr;
    }
    // The ascent in pixels, e.g. 1854 × 14.32 / 2048 ≈ 12.96, rounded to 13.
    font->ascent = static_cast<int>(std::lround(static_cast<double>(ascender) * em / face->units_per_EM));
    return font;
}

FontFace::~FontFace() = default;

bool FontFace::Render(unsigned character, Glyph* glyph) const
{
    FT_Face face = handle->face;
    // Loads and rasterises in one step into face->glyph, which the next load overwrites.
    if (FT_Load_Char(face, character, FT_LOAD_RENDER) != 0)
        return false;
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    // The advance is 26.6 fixed point, and adding 32 before the shift rounds: 600 (9.375 pixels)
    // gives 632 >> 6 = 9.
    glyph->advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    glyph->left = face->glyph->bitmap_left;
    glyph->top = face->glyph->bitmap_top;
    glyph->width = static_cast<int>(bitmap.width);
    glyph->height = static_cast<int>(bitmap.rows);
    glyph->coverage.resize(static_cast<size_t>(glyph->width) * glyph->height);
    // Copied row by row because FreeType's row stride, pitch, can differ from the width.
    for (int row = 0; row < glyph->height; ++row)
        for (int column = 0; column < glyph->width; ++column)
            glyph->coverage[static_cast<size_t>(row) * glyph->width + column] = bitmap.buffer[row * bitmap.pitch + column];
    return true;
}

TextLayout LayoutTextWithFace(const FontFace& face, const std::string& text, const TextRect& rect, unsigned flags)
{
    FontFace::Glyph glyph;
    // Each character is fully rendered just to read its advance; characters that fail add nothing,
    // and one Glyph is reused across calls.
    auto measure = [&](const char* s, size_t n) {
        int width = 0;
        for (size_t i = 0; i < n; ++i)
            if (face.Render(static_cast<unsigned char>(s[i]), &glyph))
                width += glyph.advance;
        return width;
    };
    return LayoutText(text, rect, flags, face.Height(), measure);
}

void DrawTextOnImage(Image* image, const FontFace& face, const std::string& text, const TextRect& rect,
                     unsigned flags, const uint8_t colour[4])
{
    FontFace::Glyph glyph;
    const TextLayout layout = LayoutTextWithFace(face, text, rect, flags);
    for (const TextLine& line : layout.lines) {
        int pen = line.x;
        for (size_t i = line.begin; i < line.end; ++i) {
            if (!face.Render(static_cast<unsigned char>(text[i]), &glyph))
                continue;
            for (int row = 0; row < glyph.height; ++row)
                for (int column = 0; column < glyph.width; ++column) {
                    const int x = pen + glyph.left + column;
                    // The line top plus the ascent gives the baseline, less the bitmap's top
                    // offset.
                    const int y = line.y + face.Ascent() - glyph.top + row;
                    // Pixels outside the image are skipped, so text may run past its edges.
                    if (x < 0 || y < 0 || x >= image->width || y >= image->height)
                        continue;
                    // Coverage and the colour's alpha, each 0..255, multiply to one weight;
                    // coverage 128 with alpha 255 gives about 0.5.
                    const float a = glyph.coverage[static_cast<size_t>(row) * glyph.width + column] / 255.0f *
                                    colour[3] / 255.0f;
                    uint8_t* p = image->Pixel(x, y);
                    // Colour channels blend the text colour over the pixel by that weight.
                    for (int c = 0; c < 3; ++c)
                        p[c] = static_cast<uint8_t>(std::lround(p[c] * (1 - a) + colour[c] * a));
                    // Alpha only rises toward 255: 0 with weight 0.5 becomes 127.5, rounded to
                    // 128.
                    p[3] = static_cast<uint8_t>(std::lround(p[3] + (255 - p[3]) * a));
                }
            pen += glyph.advance;
        }
    }
}
