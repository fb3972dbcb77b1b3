// The renderer's frame on llvmpipe: the CPU cost of turning 650 blocks on screen into
// queued lines and quad batches, and whole frames with Present in two presets, with the
// lighting on and off. Runs from build/bin beside build/assets, like the game.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "app/timer.h"
#include "app/view.h"
#include "game/game_state.h"
#include "harness/fresh_physics.h"
#include "harness/fresh_renderer.h"
#include "render/renderer.h"
#include "world/block.h"
#include "world/block_colours.h"
#include "world/connect_point.h"
#include "world/structure.h"

namespace {

constexpr int kBlocks = 650;
constexpr int kColumns = 26;

// gRenderer in the preset over a fresh world holding 650 one-cell blocks, all in view.
void StartGame(const DisplayPreset& preset)
{
    static const DisplayPreset* started = nullptr;
    if (started == &preset)
        return;
    started = &preset;
    if (!harness::RestartGameRenderer(preset)) {
        std::fprintf(stderr, "renderer: %s\n", gRenderer.failureReason.c_str());
        std::exit(1);
    }
    gGameState.structures.clear();
    harness::RebuildPhysics();
    for (int i = 0; i < kBlocks; ++i) {
        Structure* structure = new Structure;
        const uint32_t colour = BlockColour::kDrawn[i % BlockColour::kDrawn.size()];
        Block* block =
            new Block(structure, colour, 20.0f + (i % kColumns) * 38.0f, 20.0f + (i / kColumns) * 29.0f, 2);
        ConnectPoint* cell = new ConnectPoint(block);
        cell->SetSides(true, true, true, true);
        block->AddBoundPoint(0, 0);
        block->AddBoundPoint(30, 0);
        block->AddBoundPoint(30, 36);
        block->AddBoundPoint(0, 36);
        gGameState.AddStructure(structure, 0.0f);
    }
}

// Outlines queued, block quads filled and submitted, lines and Pip batched: the frame's
// own CPU work for the blocks, without Present.
void BM_BlockPasses(benchmark::State& state)
{
    StartGame(kPreset4By3);
    for (auto _ : state) {
        const int64_t now = Timer::Now();
        for (Structure* structure : gGameState.structures)
            structure->Draw(now);
        gRenderer.DrawBlocks();
        gRenderer.DrawSketchLines();
        gRenderer.DrawHero();
    }
}

// CPU time of every thread of the process so far, the driver's rasteriser threads too.
double ProcessCpuMs()
{
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-3;
}

// Whole frames with the deferred lighting and post passes on or off, side by side; and
// lit with the fill that leaves no trace drawn all the same, the reference for sparing it.
// Beside the time, the CPU of all threads a frame: steadier than the clock on a busy
// machine, and on two processors the frame can go no faster than half of it.
void BM_WholeFrame(benchmark::State& state, const DisplayPreset* preset, bool lighting, bool spareHiddenFill)
{
    StartGame(*preset);
    gView.lightingOn = lighting;
    gRenderer.leaveOutHiddenFill = spareHiddenFill;
    gRenderer.Render();  // the frame that changes the binding
    const double cpuBefore = ProcessCpuMs();
    for (auto _ : state)
        gRenderer.Render();
    state.counters["all_threads_cpu_ms"] =
        benchmark::Counter(ProcessCpuMs() - cpuBefore, benchmark::Counter::kAvgIterations);
    gRenderer.leaveOutHiddenFill = true;
}

BENCHMARK(BM_BlockPasses)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WholeFrame, 1024x768_lit, &kPreset4By3, true, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeFrame, 1024x768_lit_all_fill, &kPreset4By3, true, false)
    ->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeFrame, 1024x768_unlit, &kPreset4By3, false, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeFrame, 1920x1080_lit, &kPresetWide, true, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeFrame, 1920x1080_unlit, &kPresetWide, false, true)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
