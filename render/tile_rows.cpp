/*
 * Measures each texel row's lowest and highest alpha in an image, then uses those figures to sort
 * the screen rows a tile covers into hidden, opaque and blended. TileRowRuns maps each screen row
 * to a world y and then to the tile's v. FillOfRow checks the texel rows a bilinear sample could
 * read there. Consecutive rows with the same class merge into half-open runs. Opaque asks whether
 * every row of an image is fully opaque.
 */
#include "render/tile_rows.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/image.h"

AlphaRows MeasureAlphaRows(const Image& image)
{
    AlphaRows rows;
    rows.lowest.assign(static_cast<size_t>(image.height), 255);
    rows.highest.assign(static_cast<size_t>(image.height), 0);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Byte 3 of the pixel is read as alpha. An image with zero height gives empty vectors.
            const uint8_t alpha = image.Pixel(x, y)[3];
            rows.lowest[y] = std::min(rows.lowest[y], alpha);
            rows.highest[y] = std::max(rows.highest[y], alpha);
        }
    }
    return rows;
}

bool Opaque(const AlphaRows& rows)
{
    // An empty measurement never counts as opaque.
    return !rows.lowest.empty() && std::all_of(rows.lowest.begin(), rows.lowest.end(), [](uint8_t a) { return a == 255; });
}

namespace {

RowFill FillOfRow(const AlphaRows& alpha, const TileSpan& tile, float worldY, int hiddenUpTo, bool blendingKeepsOpaque)
{
    const int texels = static_cast<int>(alpha.lowest.size());
    if (texels == 0)
        return RowFill::kBlended;
    const float v = tile.vTop + (worldY - tile.worldTop) / (tile.worldBottom - tile.worldTop) * (tile.vBottom - tile.vTop);
    // A bilinear sample reads the texel rows on either side of v.
    const int nearest = static_cast<int>(std::floor(v * static_cast<float>(texels) - 0.5f));
    const int first = std::clamp(nearest - 1, 0, texels - 1);
    const int last = std::clamp(nearest + 2, 0, texels - 1);
    const uint8_t lowest = *std::min_element(alpha.lowest.begin() + first, alpha.lowest.begin() + last + 1);
    const uint8_t highest = *std::max_element(alpha.highest.begin() + first, alpha.highest.begin() + last + 1);
    // A row is hidden only if no texel it might sample has alpha above hiddenUpTo. It is opaque
    // only if all are 255 and blending keeps them so.
    if (highest <= hiddenUpTo)
        return RowFill::kHidden;
    if (lowest == 255 && blendingKeepsOpaque)
        return RowFill::kOpaque;
    return RowFill::kBlended;
}

}  // namespace

std::vector<RowRun> TileRowRuns(const AlphaRows& alpha, const TileSpan& tile, const ScreenRows& screen,
                                int hiddenUpTo, bool blendingKeepsOpaque)
{
    std::vector<RowRun> runs;
    for (int row = 0; row < screen.count; ++row) {
        const float worldY = screen.worldTop + static_cast<float>(row) * screen.worldPerRow;
        // Rows more than a row beyond the tile have none of its pixels.
        const bool beyond =
            worldY < tile.worldTop - screen.worldPerRow || worldY > tile.worldBottom + screen.worldPerRow;
        const RowFill fill =
            beyond ? RowFill::kHidden : FillOfRow(alpha, tile, worldY, hiddenUpTo, blendingKeepsOpaque);
        // Runs cover [top, bottom) in screen rows. For example, rows 0 and 1 hidden and row 2
        // opaque give {0,2,hidden} and {2,3,opaque}.
        if (!runs.empty() && runs.back().fill == fill)
            runs.back().bottom = row + 1;
        else
            runs.push_back({row, row + 1, fill});
    }
    return runs;
}
