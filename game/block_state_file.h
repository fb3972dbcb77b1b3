#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A block-state file ("GameState.pzl", "Sandbox.pzl", "gamestate.db") as plain tables in
// file order. Every reference between records is an index into these tables, so a map
// can be read and checked completely before anything in the game is touched.
struct BlockStateFile {
    struct Vertex {
        float x, y;
    };
    struct BlockRecord {
        int structure;
        float x, y;    // world position: structure origin plus block offset, unrotated
        int kind;
        uint32_t colour;
        std::vector<Vertex> outline;    // block-local
        int line = 0;    // the block line's number in the file read; 0 for a map not read
    };
    struct CellRecord {
        int block;
        int x, y;    // offset in the block
        bool topEnabled, bottomEnabled, leftEnabled, rightEnabled;
        int left, right, top, bottom;    // neighbour cell indices, -1 for none
    };

    // Loading refuses counts above this: a count costs nothing to write, but the game
    // builds that many objects and its physics registration scans its lists for each.
    // Play stops adding blocks at 651; no level comes near this.
    static constexpr uint32_t kMaxCount = 4096;
    // Files above this size are refused unread. A full map of kMaxCount blocks, each with
    // the most outline corners and the longest numbers the writer makes, is 1.4 MB.
    static constexpr size_t kMaxFileBytes = 4 << 20;
    // Positions and outline vertices beyond this many pixels are refused: so far out,
    // single precision can no longer tell a block's corners apart.
    static constexpr float kMaxCoordinate = 100000.0f;
    static constexpr size_t kMinOutline = 3;
    static constexpr size_t kMaxOutline = 8;    // a physics polygon holds no more
    // Outline corners closer than this, or an outline enclosing less area, would
    // collapse inside the physics library.
    static constexpr float kMinVertexSpacing = 1.0f;
    static constexpr float kMinOutlineArea = 1.0f;
    // The physics library takes a body's rotational inertia about its origin and then
    // subtracts the far larger part due to distance; in single precision a small block
    // far from its body's origin comes out with none, and the library aborts. So blocks
    // keep a radius of gyration of at least this (a one-cell block has 13.5 px) and a
    // structure's blocks stay within 4096 px of its first block on either axis: twenty
    // times the widest group in the shipped maps, and the smallest block left alone at the
    // far corner still keeps about twenty-five float steps of inertia (at 16384 px a
    // split left it with none).
    static constexpr double kMinGyrationRadius = 10.0;
    static constexpr float kMaxStructureSpan = 4096.0f;
    // Blocks lying on one another: every such pair is a contact that the physics step
    // solves a hundred times a frame once they fall, so a heap costs the square of its
    // height and an overfull stretch jams, and the count above bounds neither (4096
    // one-cell blocks at one spot stalled the game). Settled play leaves blocks side by
    // side, pressed together by a pixel or so: the shipped maps hold 2 such pairs. But a
    // group saved while turned comes back upright across its neighbours, and new blocks
    // appear at one spot of the view, at most 8 deep (GameState::AddBlock): so a block's
    // box may overlap at most 16 others' by more than the tolerance on both axes, and a
    // map hold at most 256 such pairs, which the worst heap and a few turned groups fit.
    static constexpr int kMaxOverlaps = 16;
    static constexpr int kMaxOverlappingPairs = 256;
    static constexpr float kOverlapTolerance = 4.0f;

    uint32_t structureCount = 0;
    std::vector<BlockRecord> blocks;
    std::vector<CellRecord> cells;
};

// Reads and checks a whole file. On any fault returns false with a one-line reason in
// `error` (with the line number where it applies); `file` is then unspecified.
bool ParseBlockStateFile(std::string_view text, BlockStateFile& file, std::string& error);

// The file's text for the tables, in the writer's exact form.
std::string FormatBlockStateFile(const BlockStateFile& file);
