// The physics step of a frame over the shipped level, beside the same level with the
// highest heap of blocks a block-state file may hold, beside the most blocks a file may
// hold packed side by side, without heaps and with the most that a map may hold, and
// beside a heap that loading refuses. Each held in
// place (anchor-all on, as the level starts) and over the first steps after key O lets
// everything fall. Runs from build/bin beside build/assets, like the game.
#include <benchmark/benchmark.h>
#include <box2d/b2_world.h>

#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "game/block_state_file.h"
#include "game/game_state.h"
#include "harness/fresh_game_world.h"
#include "world/block.h"
#include "world/block_colours.h"
#include "world/connect_point.h"
#include "world/structure.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
// The highest heap a file may hold: every block on all the others.
constexpr int kHighestHeap = BlockStateFile::kMaxOverlaps + 1;
// Loading refuses it: the block menu's cap, all at one spot.
constexpr int kRefusedHeap = 651;
// Where a heap stands in the level: above the first stretch of floor, in the open.
constexpr float kHeapX = 500.0f, kHeapY = 500.0f;
// The most blocks a file may hold, packed side by side on a grid from here, one spot with
// the highest heap and as many spots with two blocks as the map's pairs allow.
constexpr float kPackedLeft = 0.0f, kPackedTop = -2000.0f;
constexpr int kPackedColumns = 64;
constexpr int kLowHeaps = BlockStateFile::kMaxOverlappingPairs - kHighestHeap * (kHighestHeap - 1) / 2;

// A one-cell block, a structure of its own, as a block-state file brings it.
void AddOneCellBlock(float x, float y)
{
    Structure* structure = new Structure;
    Block* block = new Block(structure, BlockColour::kRed, x, y, BlockKind::kNormal);
    (new ConnectPoint(block))->SetSides(true, true, true, true);
    block->AddBoundPoint(0, 0);
    block->AddBoundPoint(ConnectPoint::kWidth, 0);
    block->AddBoundPoint(ConnectPoint::kWidth, ConnectPoint::kHeight);
    block->AddBoundPoint(0, ConnectPoint::kHeight);
    gGameState.AddStructure(structure, 0.0f);
}

void AddHeap(int blocks, float x, float y)
{
    for (int i = 0; i < blocks; ++i)
        AddOneCellBlock(x, y);
}

enum class Map { kLevel, kLevelAndHighestHeap, kMostBlocksPacked, kMostBlocksPackedWithHeaps, kLevelAndRefusedHeap };

// Heights of the heaps on the grid's spots, up to the file's count of blocks.
std::vector<int> PackedHeaps(bool withHeaps)
{
    std::vector<int> heights;
    if (withHeaps) {
        heights.push_back(kHighestHeap);
        heights.insert(heights.end(), kLowHeaps, 2);
    }
    const int heaped = std::accumulate(heights.begin(), heights.end(), 0);
    heights.insert(heights.end(), BlockStateFile::kMaxCount - heaped, 1);
    return heights;
}

// A fresh world with the map, held or freed.
void BuildWorld(Map map, bool held)
{
    harness::FreshGameWorld(kFrameSeconds);
    const bool packed = map == Map::kMostBlocksPacked || map == Map::kMostBlocksPackedWithHeaps;
    if (!packed && !gGameState.LoadBlocks(GameState::kLevelFile)) {
        std::fprintf(stderr, "the shipped level did not load: run from build/bin\n");
        std::exit(1);
    }
    if (map == Map::kLevelAndHighestHeap)
        AddHeap(kHighestHeap, kHeapX, kHeapY);
    if (map == Map::kLevelAndRefusedHeap)
        AddHeap(kRefusedHeap, kHeapX, kHeapY);
    if (packed) {
        const std::vector<int> heights = PackedHeaps(map == Map::kMostBlocksPackedWithHeaps);
        for (size_t spot = 0; spot < heights.size(); ++spot) {
            AddHeap(heights[spot], kPackedLeft + (spot % kPackedColumns) * ConnectPoint::kWidth,
                    kPackedTop + (spot / kPackedColumns) * ConnectPoint::kHeight);
        }
    }
    gGameState.anchorAll = held;
}

// The argument: 1 held in place, 0 falling from the first step after the release.
void BM_FramePhysics(benchmark::State& state, Map map)
{
    BuildWorld(map, state.range(0) == 1);
    gPhysics.Step();
    for (auto _ : state)
        gPhysics.Step();
    state.counters["blocks"] = static_cast<double>(gPhysics.blockShapes.size());
    state.counters["contacts"] = static_cast<double>(gPhysics.world->GetContactCount());
}

// Held, the world settles into the same cost at once; falling, the first 40 steps.
void HeldAndFalling(benchmark::internal::Benchmark* b)
{
    b->ArgName("held")->Arg(1)->Arg(0)->Iterations(40)->Unit(benchmark::kMillisecond);
}

// The most blocks, and the refused heap, cost up to a second a step: a few show it.
void HeldAndFallingFew(benchmark::internal::Benchmark* b)
{
    b->ArgName("held")->Arg(1)->Arg(0)->Iterations(5)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_FramePhysics, shipped_level, Map::kLevel)->Apply(HeldAndFalling);
BENCHMARK_CAPTURE(BM_FramePhysics, shipped_level_and_highest_heap, Map::kLevelAndHighestHeap)->Apply(HeldAndFalling);
BENCHMARK_CAPTURE(BM_FramePhysics, most_blocks_packed, Map::kMostBlocksPacked)->Apply(HeldAndFallingFew);
BENCHMARK_CAPTURE(BM_FramePhysics, most_blocks_packed_with_heaps, Map::kMostBlocksPackedWithHeaps)
    ->Apply(HeldAndFallingFew);
BENCHMARK_CAPTURE(BM_FramePhysics, shipped_level_and_refused_heap, Map::kLevelAndRefusedHeap)->Apply(HeldAndFallingFew);

}  // namespace

BENCHMARK_MAIN();
