// Block and line textures. The block texture holds eight rows: 0 to 5 are the same
// bevelled, slightly hand-drawn face in six takes (the game flips between them for a
// sketchy shimmer), 6 is the goal, 7 stone. The vertex colour tints the face, so it is
// near white. u runs 1 per TextureLayout::kBlockPixelsPerU world pixels and wraps.
#include <algorithm>
#include <cmath>

#include "art.h"
#include "render/texture_layout.h"

namespace {

constexpr int kWidth = 512;
constexpr int kRow = 64;

// Brightness of the bevelled face at (x, y) within a row, take `take`.
float Face(int x, int y, int take)
{
    const float v = (y + 0.5f) / kRow;
    float light = 0.9f;
    if (v < 0.16f)
        light = 1.0f;  // lit top edge
    else if (v > 0.8f)
        light = 0.72f + (1.0f - v) * 0.5f;  // shaded lower edge
    const float grain = Noise(x, y, 6, 11 + take, kWidth / 6) * 0.08f + Noise(x, y, 23, 31 + take, 0) * 0.05f;
    const float wobble = std::sin((x + take * 37) * 0.07f) * 0.02f;
    return std::clamp(light - 0.06f + grain + wobble, 0.0f, 1.0f);
}

void BlockRow(Canvas& albedo, Canvas& depth, Canvas& normal, int row)
{
    for (int y = 0; y < kRow; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const int py = row * kRow + y;
            const float v = (y + 0.5f) / kRow;
            float value = Face(x, y, row);
            Colour colour = {value, value, value, 1};
            if (row == 6) {  // goal: white with a band of gold stars
                const float cx = std::fmod(x, 64.0f) - 32, cy = y - 32.0f;
                const float angle = std::atan2(cy, cx), r = std::hypot(cx, cy);
                const float star = 13 + 7 * std::cos(5 * angle);
                colour = r < star ? Mix(Rgb(0xFFD34D), Rgb(0xFFF3B0), r / star) : Colour{1, 1, 1, 1};
                colour = Mix(colour, Colour{value, value, value, 1}, 0.25f);
            } else if (row == 7) {  // stone: cobbles in mortar
                const float cell = Noise(x, y, 18, 77, kWidth / 18);
                const float crack = std::fabs(Noise(x, y, 9, 5, kWidth / 9) - 0.5f);
                value = 0.75f + cell * 0.3f - (crack < 0.04f ? 0.35f : 0.0f);
                colour = {value, value * 0.98f, value * 0.95f, 1};
            }
            albedo.Set(x, py, colour);
            const float height = v < 0.16f ? v / 0.16f : v > 0.8f ? (1 - v) / 0.2f : 1.0f;
            depth.Set(x, py, {height, height, height, 1});
            const float slope = v < 0.16f ? -0.6f : v > 0.8f ? 0.6f : 0.0f;
            const float length = std::sqrt(slope * slope + 1);
            normal.Set(x, py, {0.5f, slope / length * 0.5f + 0.5f, 1 / length * 0.5f + 0.5f, 1});
        }
}

// Eight takes of a soft pencil stroke, white, its strength in alpha; v crosses the
// 4-pixel band, u runs along the line.
Canvas LineTexture()
{
    constexpr int kLineWidth = 256, kLineRow = 16;
    Canvas lines(kLineWidth, TextureLayout::kLineRows * kLineRow);
    for (int row = 0; row < TextureLayout::kLineRows; ++row)
        for (int y = 0; y < kLineRow; ++y)
            for (int x = 0; x < kLineWidth; ++x) {
                const float across = (y + 0.5f) / kLineRow * 2 - 1;
                const float wander = (Noise(x, 0, 40, 100 + row) - 0.5f) * 0.5f;
                const float thickness = 0.55f + Noise(x, 0, 25, 200 + row) * 0.35f;
                const float d = std::fabs(across - wander) / thickness;
                const float strength = std::clamp(1.2f - d, 0.0f, 1.0f) * (0.75f + Noise(x, y, 3, 300 + row) * 0.25f);
                lines.Set(x, row * kLineRow + y, {1, 1, 1, strength});
            }
    return lines;
}

}  // namespace

bool MakeBlocks(const std::string& images)
{
    constexpr int kHeight = TextureLayout::kBlockRows * kRow;
    Canvas albedo(kWidth, kHeight), depth(kWidth, kHeight), normal(kWidth, kHeight);
    for (int row = 0; row < TextureLayout::kBlockRows; ++row)
        BlockRow(albedo, depth, normal, row);
    return Save(albedo, images, "BlockAlbedoTex.png") && Save(depth, images, "BlockDepthTex.png") &&
           Save(normal, images, "BlockNormalTex.png") && Save(LineTexture(), images, "LineTex.png");
}
