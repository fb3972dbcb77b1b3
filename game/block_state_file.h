#pragma once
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
    };
    struct CellRecord {
        int block;
        int x, y;    // offset in the block
        bool topEnabled, bottomEnabled, leftEnabled, rightEnabled;
        int left, right, top, bottom;    // neighbour cell indices, -1 for none
    };

    // Loading refuses counts above this: a count costs nothing to write but the game
    // would build that many objects.
    static constexpr uint32_t kMaxCount = 65536;
    // Positions and outline vertices beyond this many pixels are refused: so far out,
    // single precision can no longer tell a block's corners apart.
    static constexpr float kMaxCoordinate = 100000.0f;
    static constexpr size_t kMinOutline = 3;
    static constexpr size_t kMaxOutline = 8;    // a physics polygon holds no more
    // Outline corners closer than this, or an outline enclosing less area, would
    // collapse inside the physics library.
    static constexpr float kMinVertexSpacing = 1.0f;
    static constexpr float kMinOutlineArea = 1.0f;

    uint32_t structureCount = 0;
    std::vector<BlockRecord> blocks;
    std::vector<CellRecord> cells;
};

// Reads and checks a whole file. On any fault returns false with a one-line reason in
// `error` (with the line number where it applies); `file` is then unspecified.
bool ParseBlockStateFile(std::string_view text, BlockStateFile& file, std::string& error);

// The file's text for the tables, in the writer's exact form.
std::string FormatBlockStateFile(const BlockStateFile& file);

// A float as the file stores it: the general format with 6 significant digits.
std::string FormatBlockStateFloat(float value);
