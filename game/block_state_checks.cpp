// Checking a read block-state file as a whole before the game builds anything from it.
#include "game/block_state_checks.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

using CellRecord = BlockStateFile::CellRecord;

// The polygon's second moment about its centroid over its area (px squared).
double GyrationRadiusSquared(const std::vector<BlockStateFile::Vertex>& outline)
{
    double area = 0, cx = 0, cy = 0, polar = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const double x0 = outline[i].x, y0 = outline[i].y;
        const double x1 = outline[(i + 1) % outline.size()].x, y1 = outline[(i + 1) % outline.size()].y;
        const double cross = x0 * y1 - x1 * y0;
        area += cross / 2;
        cx += (x0 + x1) * cross / 6;
        cy += (y0 + y1) * cross / 6;
        polar += (x0 * x0 + x0 * x1 + x1 * x1 + y0 * y0 + y0 * y1 + y1 * y1) * cross / 12;
    }
    cx /= area;
    cy /= area;
    return polar / area - (cx * cx + cy * cy);
}

bool CheckOutline(const std::vector<BlockStateFile::Vertex>& outline, std::string& why)
{
    for (size_t i = 0; i < outline.size(); ++i) {
        for (size_t j = i + 1; j < outline.size(); ++j) {
            const double dx = outline[i].x - outline[j].x;
            const double dy = outline[i].y - outline[j].y;
            if (std::hypot(dx, dy) < BlockStateFile::kMinVertexSpacing) {
                why = "vertices " + std::to_string(i) + " and " + std::to_string(j) + " coincide";
                return false;
            }
        }
    }
    double twiceArea = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const BlockStateFile::Vertex& a = outline[i];
        const BlockStateFile::Vertex& b = outline[(i + 1) % outline.size()];
        twiceArea += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    if (std::fabs(twiceArea) / 2 < BlockStateFile::kMinOutlineArea) {
        why = "encloses no area";
        return false;
    }
    if (GyrationRadiusSquared(outline) < BlockStateFile::kMinGyrationRadius * BlockStateFile::kMinGyrationRadius) {
        why = "is too small";
        return false;
    }
    return true;
}

// A structure's blocks around its first block, whose position becomes the body origin.
bool CheckStructureSpans(const BlockStateFile& file, std::string& error)
{
    std::vector<const BlockStateFile::BlockRecord*> first(file.structureCount, nullptr);
    for (size_t b = 0; b < file.blocks.size(); ++b) {
        const BlockStateFile::BlockRecord& block = file.blocks[b];
        const BlockStateFile::BlockRecord*& anchor = first[block.structure];
        if (anchor == nullptr)
            anchor = &block;
        if (std::fabs(block.x - anchor->x) > BlockStateFile::kMaxStructureSpan ||
            std::fabs(block.y - anchor->y) > BlockStateFile::kMaxStructureSpan) {
            error = "block " + std::to_string(b) + " lies more than " +
                    std::to_string(static_cast<int>(BlockStateFile::kMaxStructureSpan)) +
                    " px from the first block of its structure";
            return false;
        }
    }
    return true;
}

// Each side's link field, the field that must point back from the neighbour, and where
// a neighbour of the same block sits from the cell.
struct LinkSide {
    const char* name;
    int CellRecord::*link;
    int CellRecord::*back;
    int dx, dy;
};
constexpr LinkSide kLinkSides[] = {
    {"left", &CellRecord::left, &CellRecord::right, -30, 0},
    {"right", &CellRecord::right, &CellRecord::left, 30, 0},
    {"top", &CellRecord::top, &CellRecord::bottom, 0, -36},
    {"bottom", &CellRecord::bottom, &CellRecord::top, 0, 36},
};

// Links must be mutual and stay inside one structure, as play leaves them; within a
// block they must agree with the cells' offsets, which restoring them would otherwise
// move.
bool CheckLinks(const BlockStateFile& file, std::string& error)
{
    for (size_t k = 0; k < file.cells.size(); ++k) {
        const CellRecord& cell = file.cells[k];
        for (const LinkSide& side : kLinkSides) {
            const int m = cell.*side.link;
            if (m < 0)
                continue;
            const std::string link = "cell " + std::to_string(k) + "'s " + side.name + " link to cell " +
                                     std::to_string(m);
            if (static_cast<size_t>(m) == k) {
                error = link + " links the cell to itself";
                return false;
            }
            const CellRecord& neighbour = file.cells[m];
            if (neighbour.*side.back != static_cast<int>(k)) {
                error = link + " is not linked back";
                return false;
            }
            if (file.blocks[cell.block].structure != file.blocks[neighbour.block].structure) {
                error = link + " joins two structures";
                return false;
            }
            if (neighbour.block == cell.block &&
                (neighbour.x != cell.x + side.dx || neighbour.y != cell.y + side.dy)) {
                error = link + " does not match their offsets";
                return false;
            }
        }
    }
    return true;
}

// A block's box in the world, unrotated as the file holds it.
struct Box {
    float left, top, right, bottom;
};

Box WorldBox(const BlockStateFile::BlockRecord& block)
{
    Box box{block.x, block.y, block.x, block.y};
    for (const BlockStateFile::Vertex& vertex : block.outline) {
        box.left = std::min(box.left, block.x + vertex.x);
        box.right = std::max(box.right, block.x + vertex.x);
        box.top = std::min(box.top, block.y + vertex.y);
        box.bottom = std::max(box.bottom, block.y + vertex.y);
    }
    return box;
}

// "line L: block N at (x, y)"
std::string Where(const BlockStateFile& file, size_t b)
{
    const BlockStateFile::BlockRecord& block = file.blocks[b];
    return "line " + std::to_string(block.line) + ": block " + std::to_string(b) + " at (" + AsText(block.x) +
           ", " + AsText(block.y) + ")";
}

bool BoxesOverlap(const Box& a, const Box& b)
{
    constexpr float kTolerance = BlockStateFile::kOverlapTolerance;
    return std::min(a.right, b.right) - std::max(a.left, b.left) > kTolerance &&
           std::min(a.bottom, b.bottom) - std::max(a.top, b.top) > kTolerance;
}

// No block may lie on more than so many others, nor the map hold more pairs of blocks
// lying on each other. A sweep along x, which stops at the first block over a limit, so
// a heap costs little to refuse.
bool CheckHeaps(const BlockStateFile& file, std::string& error)
{
    std::vector<Box> boxes;
    for (const BlockStateFile::BlockRecord& block : file.blocks)
        boxes.push_back(WorldBox(block));
    std::vector<size_t> order(boxes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&boxes](size_t a, size_t b) { return boxes[a].left < boxes[b].left; });
    std::vector<int> overlaps(boxes.size(), 0);
    int pairs = 0;
    std::vector<size_t> open;    // the boxes not yet passed along x
    for (const size_t b : order) {
        const Box& box = boxes[b];
        open.erase(std::remove_if(open.begin(), open.end(),
                                  [&](size_t a) {
                                      return boxes[a].right - box.left <= BlockStateFile::kOverlapTolerance;
                                  }),
                   open.end());
        for (const size_t a : open) {
            if (!BoxesOverlap(boxes[a], box))
                continue;
            for (const size_t k : {a, b}) {
                if (++overlaps[k] > BlockStateFile::kMaxOverlaps) {
                    error = Where(file, k) + " lies on more than " + std::to_string(BlockStateFile::kMaxOverlaps) +
                            " other blocks";
                    return false;
                }
            }
            if (++pairs > BlockStateFile::kMaxOverlappingPairs) {
                error = Where(file, b) + " lies on block " + std::to_string(a) + ", one pair more than the " +
                        std::to_string(BlockStateFile::kMaxOverlappingPairs) + " a map may hold";
                return false;
            }
        }
        open.push_back(b);
    }
    return true;
}

bool CheckGeometry(const BlockStateFile& file, std::string& error)
{
    for (size_t b = 0; b < file.blocks.size(); ++b) {
        std::string why;
        if (!CheckOutline(file.blocks[b].outline, why)) {
            error = "outline of block " + std::to_string(b) + " " + why;
            return false;
        }
    }
    return CheckStructureSpans(file, error) && CheckHeaps(file, error);
}

// The positions and outlines the next save writes.
BlockStateFile SavedCopy(BlockStateFile file)
{
    for (BlockStateFile::BlockRecord& block : file.blocks) {
        block.x = AsSaved(block.x);
        block.y = AsSaved(block.y);
        for (BlockStateFile::Vertex& vertex : block.outline)
            vertex = {AsSaved(vertex.x), AsSaved(vertex.y)};
    }
    return file;
}

}  // namespace

bool CheckBlockStateFile(const BlockStateFile& file, std::string& error)
{
    if (!CheckGeometry(file, error))
        return false;
    // Whatever is taken must read back after the exit save, whose six significant digits
    // can flatten a far outline or stretch a structure past its span.
    if (!CheckGeometry(SavedCopy(file), error)) {
        error = "once saved, " + error;
        return false;
    }
    return CheckLinks(file, error);
}
