/*
 * Builds mip levels on the CPU by averaging each 2x2 block. Horizontal pairs are averaged first,
 * then the two results, each step rounding half up. Levels below 0 are made only when both sides
 * are powers of two.
 */
#include "platform/gfx/mip_chain.h"

#include <utility>

namespace {

bool IsPowerOfTwo(int side)
{
    return side > 0 && (side & (side - 1)) == 0;
}

int RoundedMean(int a, int b)
{
    // Rounds halves up and stays within a byte: (1, 2) gives 2, and (255, 255) gives 255. Pairing
    // before averaging can differ from a four-way mean. For 0, 1, 0, 0 the pairs give 1 and 0, and
    // then 1, while the four-way mean would round to 0.
    return (a + b + 1) / 2;
}

}  // namespace

bool HalvesExactly(int width, int height)
{
    return IsPowerOfTwo(width) && IsPowerOfTwo(height);
}

Image HalveImage(const Image& image)
{
    // A side of 1 steps by 1, so both texels of the pair are the same one. A 4x1 image becomes
    // 2x1.
    const int xStep = image.width > 1 ? 2 : 1;
    const int yStep = image.height > 1 ? 2 : 1;
    Image half(image.width / xStep, image.height / yStep);
    for (int y = 0; y < half.height; ++y) {
        const uint8_t* top = image.Pixel(0, y * yStep);
        const uint8_t* bottom = image.Pixel(0, y * yStep + yStep - 1);
        uint8_t* out = half.Pixel(0, y);
        for (int x = 0; x < half.width; ++x) {
            const int left = x * xStep * 4;
            const int right = (x * xStep + xStep - 1) * 4;
            for (int c = 0; c < 4; ++c)
                out[x * 4 + c] = static_cast<uint8_t>(RoundedMean(RoundedMean(top[left + c], top[right + c]),
                                                                  RoundedMean(bottom[left + c], bottom[right + c])));
        }
    }
    return half;
}

std::vector<Image> MakeMipChain(Image image)
{
    std::vector<Image> levels;
    // The test is made once on level 0. Halving a power of two gives a power of two, down to 1, so
    // every later level also halves exactly.
    const bool halves = HalvesExactly(image.width, image.height);
    levels.push_back(std::move(image));
    while (halves && (levels.back().width > 1 || levels.back().height > 1))
        levels.push_back(HalveImage(levels.back()));
    return levels;
}
