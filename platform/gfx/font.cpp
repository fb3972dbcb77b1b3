/*
 * GfxFont draws text from a glyph atlas. Create opens the face and a 512 by 512 L8 atlas cleared
 * to zero, and Load renders a character once, on first need, and packs its coverage onto shelves
 * in the atlas. Measure and DrawText both go through Load, so glyphs enter the atlas as text uses
 * them. DrawText lays the text out with LayoutText, measuring through Measure, then builds two
 * triangles per visible glyph and hands them all to the device in one DrawTextQuads call. The
 * shelf cursor (shelfX, shelfY, shelfHeight) is shared by every Load, and a glyph that no longer
 * fits makes Load return null.
 */
#include "platform/gfx/font.h"

#include <algorithm>

#include "platform/gfx/device.h"

std::unique_ptr<GfxFont> GfxFont::Create(GfxDevice* device, int height, const std::string& family,
                                         std::string* error)
{
    std::unique_ptr<GfxFont> font(new GfxFont());
    font->device = device;
    font->face = FontFace::Create(family, height, error);
    if (!font->face)
        return nullptr;
    font->atlas = device->CreateTexture(kAtlasSize, kAtlasSize, 1, 0, D3DFMT_L8);
    if (font->atlas == nullptr) {
        *error = "no glyph atlas";
        return nullptr;
    }
    // Cleared so that the gaps between glyphs and the unused space read as zero coverage.
    std::vector<uint8_t> clear(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    device->UpdateTexture(font->atlas, 0, 0, kAtlasSize, kAtlasSize, clear.data());
    // One slot per byte value; Load refuses codes of 256 and above.
    font->glyphs.resize(256);
    return font;
}

const GfxFont::Glyph* GfxFont::Load(unsigned character)
{
    if (character >= glyphs.size())
        return nullptr;
    Glyph& glyph = glyphs[character];
    if (glyph.loaded)
        return &glyph;
    // A failed render leaves loaded false, so the character is tried again on its next use.
    FontFace::Glyph bitmap;
    if (!face->Render(character, &bitmap))
        return nullptr;
    glyph.advance = bitmap.advance;
    glyph.left = bitmap.left;
    glyph.top = bitmap.top;
    glyph.width = bitmap.width;
    glyph.height = bitmap.height;
    // A glyph with an empty bitmap keeps its metrics but takes no atlas space.
    if (glyph.width > 0 && glyph.height > 0) {
        // Shelf packing with a pixel of space around every glyph.
        if (shelfX + glyph.width + 1 > kAtlasSize) {
            shelfX = 0;
            shelfY += shelfHeight + 1;
            shelfHeight = 0;
        }
        // No room even on a fresh shelf: Load returns null and the glyph stays unloaded.
        if (shelfY + glyph.height + 1 > kAtlasSize)
            return nullptr;
        // The +1 leaves a pixel free to the left and above; the +1 in the cursor steps leaves one
        // to the right and below.
        glyph.atlasX = shelfX + 1;
        glyph.atlasY = shelfY + 1;
        device->UpdateTexture(atlas, glyph.atlasX, glyph.atlasY, glyph.width, glyph.height, bitmap.coverage.data());
        shelfX += glyph.width + 1;
        shelfHeight = std::max(shelfHeight, glyph.height + 1);
    }
    glyph.loaded = true;
    return &glyph;
}

bool GfxFont::PreloadCharacters(unsigned first, unsigned last)
{
    bool all = true;
    // Load is evaluated before &&, so every character is attempted even after one fails.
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
    // Layout measures with the same advances the drawing uses, and measuring already loads the
    // glyphs.
    const TextLayout layout =
        LayoutText(text, *rect, flags, face->Height(), [this](const char* s, size_t n) { return Measure(s, n); });
    // DT_CALCRECT writes the bounds and returns before any quad is built.
    if (flags & DT_CALCRECT) {
        *rect = layout.bounds;
        return layout.height;
    }
    std::vector<float> corners;
    const float scale = 1.0f / kAtlasSize;
    for (const TextLine& line : layout.lines) {
        int pen = line.x;
        // Glyph tops are offsets above the baseline, which lies one ascent below the line's top.
        const int baseline = line.y + face->Ascent();
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph* glyph = Load(static_cast<unsigned char>(text[i]));
            if (glyph == nullptr)
                continue;
            if (glyph->width > 0) {
                const float x0 = static_cast<float>(pen + glyph->left);
                const float y0 = static_cast<float>(baseline - glyph->top);
                const float x1 = x0 + glyph->width;
                const float y1 = y0 + glyph->height;
                // Texel positions are scaled by 1/512; atlasX 1 and width 10 give u from 1/512 to
                // 11/512.
                const float u0 = glyph->atlasX * scale;
                const float v0 = glyph->atlasY * scale;
                const float u1 = (glyph->atlasX + glyph->width) * scale;
                const float v1 = (glyph->atlasY + glyph->height) * scale;
                // Two triangles of x, y, u, v per vertex, sharing the diagonal from (x0, y0) to
                // (x1, y1).
                const float quad[] = {x0, y0, u0, v0, x1, y0, u1, v0, x1, y1, u1, v1,
                                      x0, y0, u0, v0, x1, y1, u1, v1, x0, y1, u0, v1};
                corners.insert(corners.end(), std::begin(quad), std::end(quad));
            }
            pen += glyph->advance;
        }
    }
    // Clip rectangle as left, top, right, bottom; DT_NOCLIP passes null instead.
    const int clip[4] = {rect->left, rect->top, rect->right, rect->bottom};
    device->DrawTextQuads(atlas, corners, colour, (flags & DT_NOCLIP) ? nullptr : clip);
    return layout.height;
}
