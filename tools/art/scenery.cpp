// The scenery: sprites for the scene layers (images/sprites/Sprite%i) and the parallax
// background tiles (images/Pip_BG_tut.<set>.<n>). A tile is 1024 world pixels square,
// covering y -256 to 768; the tiles of a set join into one strip that wraps.
#include <algorithm>
#include <cmath>
#include <functional>

#include "art.h"

namespace {

// Side of every sprite canvas; MakeScenery paints each kSprites entry on a fresh square of this
// size.
constexpr int kSprite = 256;
constexpr int kTile = 512;  // texels per tile: half a texel per world pixel

// An ellipse body with three circles on its upper side, all in one colour; size scales the whole
// cloud, so at size 58 the body spans 87 pixels either side of x.
void Cloud(Canvas& c, float x, float y, float size, const Colour& colour)
{
    c.Ellipse(x, y, size * 1.5f, size * 0.65f, colour);
    c.Circle(x - size * 0.6f, y - size * 0.25f, size * 0.6f, colour);
    c.Circle(x + size * 0.3f, y - size * 0.45f, size * 0.75f, colour);
    c.Circle(x + size * 1.0f, y - size * 0.1f, size * 0.5f, colour);
}

// The trunk reaches 1.2·size above ground, and the top crown circle is centred 1.45·size up with
// radius 0.75·size. So Tree(c, 128, 250, 100) tops out at y 30.
void Tree(Canvas& c, float x, float ground, float size, uint32_t leaves)
{
    c.RoundRect(x - size * 0.12f, ground - size * 1.2f, x + size * 0.12f, ground, 4, Rgb(0x7A5230));
    c.Circle(x, ground - size * 1.45f, size * 0.75f, Rgb(leaves));
    c.Circle(x - size * 0.45f, ground - size * 1.1f, size * 0.5f, Rgb(leaves));
    c.Circle(x + size * 0.5f, ground - size * 1.15f, size * 0.52f, Rgb(leaves));
    c.Circle(x - size * 0.2f, ground - size * 1.7f, size * 0.32f, Rgb(0xFFFFFF, 0.18f));
}

// Three triangles stacked 0.45·size apart, each 0.15·size narrower than the one below; the top
// tier's apex lies 2·size above ground.
void Pine(Canvas& c, float x, float ground, float size, uint32_t needles)
{
    c.RoundRect(x - size * 0.08f, ground - size * 0.5f, x + size * 0.08f, ground, 2, Rgb(0x6B4426));
    for (int tier = 0; tier < 3; ++tier) {
        const float base = ground - size * (0.35f + tier * 0.45f);
        const float half = size * (0.6f - tier * 0.15f);
        c.Polygon({{x - half, base}, {x + half, base}, {x, base - size * 0.75f}}, Rgb(needles));
    }
}

using Painter = std::function<void(Canvas&)>;

// Sprite0 marks an empty scene node in the editor; the rest dress the scene layers.
// Pictures 12 to 14 are the intro's moving actors: a scene file selects them on loading.
const Painter kSprites[] = {
    [](Canvas& c) {
        c.Circle(128, 128, 40, Rgb(0xFFD34D));
        c.Circle(128, 128, 24, Rgb(0xFFFFFF));
    },
    [](Canvas& c) { Cloud(c, 118, 150, 58, Rgb(0xFFFFFF, 0.95f)); },
    [](Canvas& c) {
        Cloud(c, 100, 160, 40, Rgb(0xF4F8FF, 0.9f));
        Cloud(c, 170, 130, 30, Rgb(0xFFFFFF, 0.9f));
    },
    [](Canvas& c) { Tree(c, 128, 250, 100, 0x4FA84A); },
    [](Canvas& c) { Pine(c, 128, 250, 150, 0x2E7D4F); },
    [](Canvas& c) {
        // Five overlapping circles make a bush; every odd one is raised 20 pixels and drawn a
        // shade lighter.
        for (int i = 0; i < 5; ++i)
            c.Circle(60 + i * 34.0f, 210 - (i % 2) * 20.0f, 46, Rgb(i % 2 ? 0x5DBB53 : 0x49A044));
    },
    [](Canvas& c) {  // flowers
        for (int i = 0; i < 5; ++i) {
            const float x = 40 + i * 44.0f, top = 150 + (i % 3) * 20.0f;
            c.Line(x, 256, x, top, 6, Rgb(0x3F8F3A));
            // One colour per flower, indexed by i, so the table has as many entries as the loop
            // draws flowers.
            const uint32_t petals[] = {0xFF7BA7, 0xFFD34D, 0xFFFFFF, 0xB58CFF, 0xFF9F45};
            // Six petals 1.047 radians apart (about 60 degrees) on a ring of radius 14 around the
            // flower head.
            for (int p = 0; p < 6; ++p)
                c.Circle(x + 14 * std::cos(p * 1.047f), top + 14 * std::sin(p * 1.047f), 10, Rgb(petals[i]));
            c.Circle(x, top, 8, Rgb(0xFFE08A));
        }
    },
    [](Canvas& c) {  // rock
        c.Polygon({{30, 250}, {50, 160}, {120, 110}, {200, 140}, {235, 250}}, Rgb(0x8D8F98));
        c.Polygon({{60, 170}, {120, 120}, {170, 140}, {110, 175}}, Rgb(0xB4B7C2));
    },
    [](Canvas& c) {  // floating island
        c.Polygon({{20, 120}, {236, 120}, {170, 220}, {128, 250}, {90, 215}}, Rgb(0x9A6B43));
        c.Ellipse(128, 118, 112, 22, Rgb(0x5DBB53));
        Tree(c, 90, 115, 40, 0x4FA84A);
        Pine(c, 170, 115, 60, 0x2E7D4F);
    },
    [](Canvas& c) {  // bird
        c.Line(80, 130, 128, 150, 10, Rgb(0x3A3F55));
        c.Line(128, 150, 176, 125, 10, Rgb(0x3A3F55));
    },
    [](Canvas& c) {  // sun
        // Twelve rays 0.5236 radians apart (30 degrees) go all the way round before the disc
        // covers their inner ends.
        for (int i = 0; i < 12; ++i)
            c.Line(128, 128, 128 + 120 * std::cos(i * 0.5236f), 128 + 120 * std::sin(i * 0.5236f), 10,
                   Rgb(0xFFE08A, 0.7f));
        c.Circle(128, 128, 70, Rgb(0xFFD34D));
        c.Circle(110, 110, 24, Rgb(0xFFFFFF, 0.35f));
    },
    [](Canvas& c) {  // leaves hanging from the top edge, to frame the view
        for (int i = 0; i < 7; ++i) {
            const float x = 30 + i * 33.0f, length = 60 + Noise(i, 3, 1, 12) * 60;
            c.Line(x, 0, x + (i % 2 ? 6 : -6), length, 5, Rgb(0x3F7F35));
            for (float y = 14; y < length; y += 16) {
                // The side flips every 16 pixels down a strand and is offset by the strand index,
                // so neighbouring strands hang their first leaves on opposite sides.
                const float side = (static_cast<int>(y) / 16 + i) % 2 ? 1.0f : -1.0f;
                c.Ellipse(x + side * 11, y + 4, 11, 6, Rgb(i % 3 ? 0x4FA84A : 0x5DBB53));
            }
        }
        // Centred on the top edge, so only the lower half of each canopy ellipse lands on the
        // canvas.
        c.Ellipse(128, 0, 126, 34, Rgb(0x3F9A48));
        c.Ellipse(70, 6, 60, 26, Rgb(0x4FA84A));
        c.Ellipse(190, 8, 56, 24, Rgb(0x5DBB53));
    },
    [](Canvas& c) {  // Pip's balloon
        c.Line(96, 150, 114, 204, 3, Rgb(0x6B4426));
        c.Line(160, 150, 142, 204, 3, Rgb(0x6B4426));
        c.Circle(128, 88, 72, Rgb(0xE8453C));
        // Narrower ellipses over the red disc leave vertical stripes: red outside, yellow between,
        // and a red band in the middle.
        c.Ellipse(128, 88, 44, 72, Rgb(0xFFD34D));
        c.Ellipse(128, 88, 14, 72, Rgb(0xE8453C));
        c.Circle(104, 60, 18, Rgb(0xFFFFFF, 0.35f));
        c.Circle(128, 196, 15, Rgb(0xF2A33A));  // Pip peeking out
        c.Ellipse(128, 184, 14, 6, Rgb(0x2F6FD0));
        c.RoundRect(106, 202, 150, 240, 6, Rgb(0x9A6B43));
        c.Line(106, 214, 150, 214, 3, Rgb(0x7A5230));
    },
    [](Canvas& c) {  // the great sky island, its waterfall falling off the edge
        c.Polygon({{8, 110}, {248, 110}, {200, 180}, {150, 236}, {118, 252}, {80, 214}, {40, 170}},
                  Rgb(0x8A5E3B));
        c.Polygon({{40, 150}, {120, 150}, {100, 200}, {70, 190}}, Rgb(0x74502F));
        // The waterfall runs to y 256, the sprite's bottom edge, so it carries on past the island.
        c.RoundRect(196, 100, 214, 256, 6, Rgb(0x8FD3F5, 0.85f));
        c.Line(205, 110, 205, 256, 4, Rgb(0xFFFFFF, 0.6f));
        c.Ellipse(128, 108, 124, 20, Rgb(0x5DBB53));
        Tree(c, 70, 104, 44, 0x4FA84A);
        Pine(c, 120, 104, 64, 0x2E7D4F);
        c.RoundRect(150, 72, 186, 104, 4, Rgb(0xF2F3F2));  // a little house
        c.Polygon({{144, 74}, {192, 74}, {168, 50}}, Rgb(0xC4281B));
    },
    [](Canvas& c) {  // a rainbow, the mended sky
        const uint32_t bands[] = {0xE8453C, 0xFF9F45, 0xFFD34D, 0x5DBB53, 0x3A8FE0, 0x7B5CD6};
        for (int i = 0; i < 6; ++i) {
            const float outer = 124 - i * 12.0f;
            // The distance is at most zero only where outer−12 ≤ d ≤ outer and y ≤ 200, which
            // gives a 12-pixel half ring about (128, 200). The bands step 12 inward so they meet:
            // band 0 covers radii 112 to 124 and band 5 radii 52 to 64.
            c.Shape([outer](float x, float y) {
                        const float d = std::hypot(x - 128, y - 200);
                        return y > 200 ? 1.0f : std::max(d - outer, outer - 12 - d);
                    },
                    [&](float, float) { return Rgb(bands[i], 0.85f); }, 0, 60, 256, 201);
        }
        Cloud(c, 30, 196, 22, Rgb(0xFFFFFF));
        Cloud(c, 222, 196, 22, Rgb(0xFFFFFF));
    },
};

// A strip of n tiles as one periodic picture, cut into the set's files.
bool TileSet(const std::string& images, int set, int tiles, float bulge, const std::function<void(Canvas&)>& paint)
{
    // The whole strip is painted at once, so shapes crossing a tile boundary continue into the
    // next tile; each tile is then copied out.
    Canvas strip(kTile * tiles, kTile);
    paint(strip);
    for (int i = 0; i < tiles; ++i) {
        Canvas tile(kTile, kTile);
        for (int y = 0; y < kTile; ++y)
            for (int x = 0; x < kTile; ++x)
                tile.Set(x, y, strip.Get(i * kTile + x, y));
        // Files are numbered from 1: set 3's fourth tile is Pip_BG_tut.3.4, plus the suffixes
        // SaveLit adds.
        if (!SaveLit(tile, bulge, images, "Pip_BG_tut." + std::to_string(set) + "." + std::to_string(i + 1)))
            return false;
    }
    return true;
}

// World y (-256 at the top of a tile) to texel rows.
float Row(float worldY) { return (worldY + 256.0f) / 2.0f; }

void Hills(Canvas& c, float baseY, float amplitude, uint32_t seed, float cell, const Colour& top, const Colour& bottom)
{
    // Whole noise cells across the strip, truncated. This is passed as Noise's last argument, and
    // three times it for the finer layer, whose cell is a third the size.
    const int period = static_cast<int>(c.Width() / cell);
    for (int x = 0; x < c.Width(); ++x) {
        // The ridge row is the base row lifted by amplitude times a blend of coarse noise (weight
        // 0.75) and finer noise (0.25); baseY 470 gives Row 363 before the lift.
        const float h = Row(baseY) - amplitude * (Noise(x, 0, cell, seed, period) * 0.75f +
                                                 Noise(x, 0, cell / 3, seed + 1, period * 3) * 0.25f);
        for (int y = static_cast<int>(h); y < c.Height(); ++y) {
            // t runs from 0 at the ridge towards 1 at the bottom row; the max with 1 keeps the
            // divisor positive when the ridge is at or below the bottom.
            const float t = (y - h) / std::max(1.0f, c.Height() - h);
            // Coverage y−h+1 is fractional only on the first row (h 363.4 gives 0.6 at y 363),
            // which softens the ridge; the rows below are fully covered.
            c.Blend(x, y, Mix(top, bottom, t), std::clamp(y - h + 1, 0.0f, 1.0f));
        }
    }
}

}  // namespace

bool MakeScenery(const std::string& images)
{
    int index = 0;
    for (const Painter& paint : kSprites) {
        Canvas sprite(kSprite, kSprite);
        paint(sprite);
        // Sprites are saved in kSprites order with depth and normal maps at bulge 5, and the first
        // failed save stops the run.
        if (!SaveLit(sprite, 5, images + "/sprites", "Sprite" + std::to_string(index++)))
            return false;
    }
    // Set 1, the farthest: sky with soft clouds.
    const bool sky = TileSet(images, 1, 2, 1, [](Canvas& c) {
        c.VerticalGradient(Rgb(0x6FB8EE), Rgb(0xFDF3D8));
        // 1024 texels across two tiles over 90-texel cells gives 11.
        const int period = c.Width() / 90;
        for (int y = 0; y < c.Height(); ++y)
            for (int x = 0; x < c.Width(); ++x) {
                // Rows are sampled at 2.2 times their index, mixing a 90-texel layer (weight 0.7)
                // and a 30-texel layer (weight 0.3).
                const float n = Noise(x, y * 2.2f, 90, 7, period) * 0.7f + Noise(x, y * 2.2f, 30, 8, period * 3) * 0.3f;
                // Noise above 0.58 becomes cloud, rising three times as fast and capped at 0.85.
                // Below row 330 (world y 404) only 40 percent shows, so n 0.8 gives 0.66 above and
                // 0.264 below.
                c.Blend(x, y, Rgb(0xFFFFFF), std::clamp((n - 0.58f) * 3.0f, 0.0f, 0.85f) * (y < 330 ? 1.0f : 0.4f));
            }
    });
    // Set 2, counted for the parallax of its scene layer but not drawn: far mountains.
    const bool mountains = TileSet(images, 2, 3, 3, [](Canvas& c) {
        Hills(c, 470, 260, 21, 160, Rgb(0xB9B3DA), Rgb(0xD9D4EE));
    });
    const bool farHills = TileSet(images, 3, 4, 4, [](Canvas& c) {
        Hills(c, 600, 200, 33, 130, Rgb(0x8CC7A0), Rgb(0xBFE3C4));
    });
    const bool nearHills = TileSet(images, 4, 6, 6, [](Canvas& c) {
        Hills(c, 700, 150, 45, 110, Rgb(0x5DAF5A), Rgb(0x8FCF7A));
        // One tree per 170 texels, 18 across the 3072-wide strip. Each is shifted by Noise times
        // 80 and stands on row 493, below the hills' base row of 478.
        for (int i = 0; i < c.Width() / 170; ++i) {
            const float x = i * 170.0f + Noise(i, 0, 1, 9) * 80;
            Tree(c, x, Row(690) + 20, 24 + Noise(i, 1, 1, 10) * 14, i % 2 ? 0x4FA84A : 0x3F9A48);
        }
    });
    // Each set was already attempted before this line, so a failed set does not stop the later
    // ones from being written.
    return sky && mountains && farHills && nearHills;
}
