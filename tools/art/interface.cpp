// Menu buttons, the title banner, tutorial windows, the victory backdrop, particles, the
// drifting comet, the lighting ramps and the flat default maps.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "art.h"
#include "button_pictures.h"
#include "game/block_shapes.h"
#include "game/level_tables.h"
#include "platform/gfx/font_face.h"
#include "render/vertex_colour.h"

namespace {

std::unique_ptr<FontFace> Font(int height, bool bold)
{
    std::string error;
    auto face = FontFace::Create(bold ? "Arial:bold" : "Arial", height, &error);
    if (!face)
        std::fprintf(stderr, "make_art: %s\n", error.c_str());
    return face;
}

void Text(Canvas& canvas, const FontFace& face, const std::string& text, TextRect rect, unsigned flags, uint32_t rgb)
{
    Image image = canvas.ToImage();
    const uint8_t colour[4] = {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                               static_cast<uint8_t>(rgb), 255};
    DrawTextOnImage(&image, face, text, rect, flags, colour);
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const uint8_t* p = image.Pixel(x, y);
            canvas.Set(x, y, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f});
        }
}

// Bold faces by height, opened once each.
class Fonts {
public:
    const FontFace* Bold(int height)
    {
        std::unique_ptr<FontFace>& face = faces[height];
        if (!face)
            face = Font(height, true);
        return face.get();
    }

private:
    std::map<int, std::unique_ptr<FontFace>> faces;
};

// The largest face up to startHeight whose layout of the text lies inside rect; at the
// smallest height the text may still not fit (a caption that long is a table's fault).
const FontFace* FittingFace(Fonts& fonts, const std::string& text, const TextRect& rect, unsigned flags,
                            int startHeight)
{
    constexpr int kSmallestHeight = 10;
    for (int height = startHeight;; --height) {
        const FontFace* face = fonts.Bold(height);
        if (face == nullptr || height == kSmallestHeight)
            return face;
        const TextLayout layout = LayoutTextWithFace(*face, text, rect, flags);
        const bool fits = layout.height <= rect.bottom - rect.top &&
                          std::all_of(layout.lines.begin(), layout.lines.end(),
                                      [&](const TextLine& line) { return line.width <= rect.right - rect.left; });
        if (fits)
            return face;
    }
}

// The block as the game adds it, scaled to fit the area and centred in it: a white body
// with a dark outline and the seams between its cells.
void BlockIcon(Canvas& c, const ButtonTables::AddedBlock& block, float faceOffset)
{
    const BlockShape& shape = kBlockShapes[block.shape];
    const float length = static_cast<float>(ConnectPoint::kWidth * block.cells);
    const float height = ConnectPoint::kHeight;
    const float areaW = static_cast<float>(kShapeArea.right - kShapeArea.left);
    const float areaH = static_cast<float>(kShapeArea.bottom - kShapeArea.top);
    const float scale = std::min(areaW / length, areaH / height);
    const float x0 = kShapeArea.left + (areaW - length * scale) / 2;
    const float y0 = faceOffset + kShapeArea.top + (areaH - height * scale) / 2;
    std::vector<Point> outline;
    for (const OutlineVertex& vertex : shape.outline)
        outline.push_back({x0 + OutlineCoordinate(vertex.x, block.cells) * scale, y0 + vertex.y * scale});

    const Colour edge = Rgb(0x1E2A3A);
    const float seamHalfWidth = 0.7f;
    c.Polygon(outline, [&](float x, float) {
        for (int k = 1; k < block.cells; ++k)
            if (std::fabs(x - (x0 + ConnectPoint::kWidth * k * scale)) < seamHalfWidth)
                return edge;
        return Rgb(0xFFFFFF);
    });
    for (size_t i = 0; i < outline.size(); ++i) {
        const Point& a = outline[i];
        const Point& b = outline[(i + 1) % outline.size()];
        c.Line(a.x, a.y, b.x, b.y, 2.5f, edge);
    }
}

// A 256-square button sheet: the normal face in the top third, the hovered face in the
// middle third (the game's source rectangles), the bottom third empty.
Canvas Button(const ButtonPicture& picture, Fonts& fonts)
{
    Canvas c(256, 256);
    const Colour base = Rgb(VertexColour(picture.colour, 0));
    // Dark writing on the light colours (white, yellow), white writing on the others.
    const bool light = 0.299f * base.r + 0.587f * base.g + 0.114f * base.b > 0.6f;
    for (int face = 0; face < 2; ++face) {
        const float top = face == 0 ? 5.0f : 90.0f;
        const float bottom = top + 78;
        const Colour body = face == 0 ? base : Mix(base, Rgb(0xFFFFFF), 0.35f);
        if (face == 1)
            c.RoundRect(2, top - 3, 254, bottom + 3, 26, Rgb(0xFFF6B0, 0.8f));  // glow
        c.RoundRect(6, top, 250, bottom, 22, Rgb(0x1E2A3A));
        c.RoundRect(9, top + 3, 247, bottom - 3, 19, body);
        c.RoundRect(16, top + 6, 240, top + 30, 12, Rgb(0xFFFFFF, 0.28f));
        const uint32_t ink = light ? 0x1E2A3A : 0xFFFFFF;
        // Block buttons show at half size: the block beside its caption. The lower face
        // repeats the upper one 85 pixels down.
        TextRect captionBox = {16, static_cast<int>(top) + 4, 240, static_cast<int>(bottom) - 4};
        int startHeight = 26;
        if (picture.block != nullptr) {
            BlockIcon(c, *picture.block, top - 5);
            captionBox.left = kShapeArea.right + 4;
            startHeight = 28;
        }
        constexpr unsigned kFlags = DT_CENTER | DT_VCENTER | DT_WORDBREAK;
        if (const FontFace* font = FittingFace(fonts, picture.caption, captionBox, kFlags, startHeight))
            Text(c, *font, picture.caption, captionBox, kFlags, ink);
    }
    return c;
}

void Cloud(Canvas& c, float x, float y, float size, const Colour& colour)
{
    c.Ellipse(x, y, size * 1.5f, size * 0.7f, colour);
    c.Circle(x - size * 0.6f, y - size * 0.3f, size * 0.6f, colour);
    c.Circle(x + size * 0.3f, y - size * 0.5f, size * 0.75f, colour);
    c.Circle(x + size * 1.0f, y - size * 0.1f, size * 0.5f, colour);
}

Canvas MenuTop(const FontFace& title)
{
    Canvas c(512, 512);
    const Colour shade = Rgb(0x9FB7D9, 0.9f);
    // Drawn at y 25 with the menus' first buttons at y 200, and in the 1024-wide presets
    // between the block menu's help columns (x 420 to 620 on screen, 164 to 364 here).
    Cloud(c, 256, 118, 72, shade);
    Cloud(c, 253, 113, 69, Rgb(0xFFFFFF, 0.96f));
    Cloud(c, 62, 140, 34, Rgb(0xFFFFFF, 0.9f));
    Cloud(c, 455, 132, 28, Rgb(0xFFFFFF, 0.9f));
    Text(c, title, "Pip the", {164, 50, 348, 94}, DT_CENTER | DT_VCENTER, 0x3B82D6);
    Text(c, title, "Sky Mender", {164, 92, 348, 140}, DT_CENTER | DT_VCENTER, 0xE8453C);
    return c;
}

Canvas TutorialPicture(const char* text, int index, const FontFace& font)
{
    Canvas c(256, 256);
    c.RoundRect(4, 4, 252, 252, 28, Rgb(0x7A5A2A, 0.9f));
    c.RoundRect(8, 8, 248, 248, 24, Rgb(0xFFF8E6));
    c.RoundRect(14, 14, 242, 60, 18, Rgb(0xFFE3A3));
    // A little propeller cap as the window's badge, with its number.
    c.Ellipse(40, 40, 18, 11, Rgb(0x3B82D6));
    c.Ellipse(40, 24, 14, 3.5f, Rgb(0xE8453C));
    Text(c, font, "Tip " + std::to_string(index + 1), {64, 20, 236, 56}, DT_VCENTER, 0x7A5A2A);
    Text(c, font, text, {20, 66, 236, 240}, DT_CENTER | DT_VCENTER | DT_WORDBREAK, 0x2A2A3A);
    return c;
}

Canvas Backdrop()
{
    Canvas c(512, 512);
    c.VerticalGradient(Rgb(0xFFB86B), Rgb(0xFFF1C8));
    for (int ray = 0; ray < 12; ++ray) {
        const float a0 = ray * 0.5236f, a1 = a0 + 0.22f;
        c.Polygon({{256, 330}, {256 + 600 * std::cos(a0), 330 + 600 * std::sin(a0)},
                   {256 + 600 * std::cos(a1), 330 + 600 * std::sin(a1)}},
                  Rgb(0xFFFFFF, 0.18f));
    }
    c.Circle(256, 330, 70, Rgb(0xFFF6B0));
    Cloud(c, 110, 420, 50, Rgb(0xFFFFFF, 0.9f));
    Cloud(c, 400, 440, 60, Rgb(0xFFFFFF, 0.9f));
    return c;
}

Canvas Spark()
{
    Canvas c(64, 64);
    c.Shape([](float x, float y) {
                const float dx = x - 32, dy = y - 32;
                const float r = std::hypot(dx, dy), a = std::atan2(dy, dx);
                return r - (10 + 16 * std::pow(std::fabs(std::cos(2 * a)), 8.0f));
            },
            [](float x, float y) {
                const float r = std::hypot(x - 32, y - 32) / 30;
                return Mix(Rgb(0xFFFFFF), Rgb(0xFFD34D, 0.0f), std::clamp(r, 0.0f, 1.0f));
            },
            0, 0, 64, 64);
    return c;
}

Canvas Puff()
{
    Canvas c(64, 64);
    for (int i = 0; i < 5; ++i)
        c.Circle(20 + i * 6.0f, 30 + std::sin(i * 2.0f) * 6, 12, Rgb(0xE9E2D0, 0.35f));
    return c;
}

Canvas Comet()
{
    Canvas c(512, 512);
    for (int frame = 0; frame < 2; ++frame) {
        const float ox = frame * 256.0f;
        for (int i = 12; i >= 0; --i) {  // the tail streams up and to the left
            const float t = i / 12.0f;
            c.Circle(ox + 150 - 110 * t, 150 - 70 * t, 26 * (1 - t) + 4, Rgb(frame ? 0xFFE08A : 0xFFC46B, 0.25f));
        }
        c.Circle(ox + 152, 152, 24, Rgb(0xFFF6D0));
        c.Circle(ox + 150, 150, 16 + frame * 2, Rgb(0xFFFFFF));
    }
    return c;
}

Canvas Ramp(bool specular)
{
    Canvas c(256, 4);
    for (int x = 0; x < 256; ++x) {
        const float t = x / 255.0f;
        const Colour colour = specular ? Colour{std::clamp((t - 0.7f) / 0.3f, 0.0f, 1.0f), std::clamp((t - 0.7f) / 0.3f, 0.0f, 1.0f),
                                                std::clamp((t - 0.7f) / 0.3f, 0.0f, 1.0f), 1}
                                       : Mix(Rgb(0x3A4A78), Rgb(0xFFF8EC), std::pow(t, 0.8f));
        for (int y = 0; y < 4; ++y)
            c.Set(x, y, colour);
    }
    return c;
}

Canvas Flat(const Colour& colour)
{
    Canvas c(16, 16);
    c.Fill(colour);
    return c;
}

}  // namespace

bool MakeInterface(const std::string& images)
{
    auto title = Font(40, true), tip = Font(19, false);
    Fonts fonts;
    if (!title || !tip || !fonts.Bold(26))
        return false;
    int index = 0;
    for (const ButtonPicture& picture : ButtonPictures())
        if (!Save(Button(picture, fonts), images, "Button" + std::to_string(index++) + ".png"))
            return false;
    // A tutorial step's window shows the picture of its number: TutorialWindow1.png is step 0's.
    index = 0;
    for (const TutorialStep& step : kTutorialSteps) {
        const std::string name = "TutorialWindow" + std::to_string(index + 1) + ".png";
        if (!Save(TutorialPicture(step.text, index, *tip), images, name))
            return false;
        ++index;
    }
    return Save(MenuTop(*title), images, "MenuTop.png") && Save(Backdrop(), images, "BackgroundTex.png") &&
           Save(Spark(), images, "particle0.png") && Save(Puff(), images, "particle1.png") &&
           Save(Comet(), images, "ComitTex.png") && Save(Ramp(false), images, "ramp.png") &&
           Save(Ramp(true), images, "specramp.png") && Save(Flat({0.5f, 0.5f, 1, 1}), images, "DefaultNormal.png") &&
           Save(Flat({0.5f, 0.5f, 0.5f, 1}), images, "DefaultDepth.png");
}
