#pragma once
// Mip chains made on the CPU, bit for bit as the driver's own glGenerateMipmap makes
// them (a linear blit: each level pairs texels across, rounding, then down, rounding),
// which holds for sides that are powers of two. Making them here lets them be made on
// worker threads and uploaded with the texture, level by level.
#include <vector>

#include "platform/gfx/image.h"

// Whether the chain below level 0 can be made here: both sides powers of two.
bool HalvesExactly(int width, int height);

// The next level of an image whose sides halve exactly (a side of 1 stays 1).
Image HalveImage(const Image& image);

// Level 0 followed by every smaller level down to 1 x 1; level 0 alone when its sides
// do not halve exactly.
std::vector<Image> MakeMipChain(Image image);
