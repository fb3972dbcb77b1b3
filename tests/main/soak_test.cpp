#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "game_process.h"
#include "soak_script.h"

namespace {

constexpr uint32_t kSeed = 16;
// The play after the warm-up, kept short for CI; SKYMENDER_SOAK_FRAMES sets a longer run.
// The sanitizer build plays less: there only the leak check at exit tells anything.
// A frame of the script takes a loaded machine about a tenth of a second (the whole
// default run, warm-up included, 43 to 187 s): a game given more than this per frame, on
// top of a short run's time for its start and exit, has hung.
#ifdef __SANITIZE_ADDRESS__
constexpr int kFramesByDefault = 120;
constexpr std::chrono::milliseconds kHungFrame{1000};
#else
constexpr int kFramesByDefault = 600;
constexpr std::chrono::milliseconds kHungFrame{500};
#endif
// What the resident memory may gain from the first fifth of the play to the last: the
// blocks added towards the cap and the allocator's slack.
constexpr long kAllowedGrowthKiB = 8 * 1024;

int SoakFrames()
{
    const char* frames = std::getenv("SKYMENDER_SOAK_FRAMES");
    return frames ? std::atoi(frames) : kFramesByDefault;
}

long Median(std::vector<long> values)
{
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// The game's resident memory (KiB) read again and again from the warm-up's end to the
// close: how often depends on the machine, so only the curve's shape is judged.
struct MemoryCurve {
    std::vector<long> samples;

    // The median of a fifth of the curve (0 the first, 4 the last): a save's or a
    // reload's passing peak moves it little.
    long FifthMedian(size_t fifth) const
    {
        const size_t size = samples.size() / 5;
        const auto begin = samples.begin() + static_cast<long>(fifth * size);
        return Median(std::vector<long>(begin, begin + static_cast<long>(size)));
    }
    // The least-squares line's rise over the whole curve.
    double FittedRise() const
    {
        const double n = static_cast<double>(samples.size());
        double sumX = 0, sumY = 0, sumXY = 0, sumXX = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            const double x = static_cast<double>(i), y = static_cast<double>(samples[i]);
            sumX += x, sumY += y, sumXY += x * y, sumXX += x * x;
        }
        return (n * sumXY - sumX * sumY) / (n * sumXX - sumX * sumX) * (n - 1);
    }
};

// Plays the seed's script to its close in a game folder of its own and reads the game's
// memory from the end of the warm-up on.
MemoryCurve PlaySoak(int frames)
{
    GameFolder folder("soak");
    const auto script = folder.root / "script.txt";
    const auto errors = folder.root / "stderr.txt";
    const std::string lines = MakeSoakScript(kSeed, frames);
    std::ofstream(script) << lines;
    setenv("SKYMENDER_INPUT_SCRIPT", script.c_str(), 1);
    GameProcess game("SkyMender-1024x768-windowed", folder.bin, {}, errors);
    unsetenv("SKYMENDER_INPUT_SCRIPT");
    // The last line is the close, at the script's last frame.
    const int lastFrame = std::atoi(lines.c_str() + lines.rfind('\n', lines.size() - 2) + 1);
    game.SetDeadline(kShortRunDeadline + std::chrono::duration_cast<std::chrono::seconds>(lastFrame * kHungFrame));

    // From the warm-up's save to the exit's, which the close starts.
    MemoryCurve curve;
    const auto warmUpEnd = folder.blockStates / "Sandbox.pzl";
    const auto exitSave = folder.blockStates / "gamestate.db";
    EXPECT_TRUE(game.RunsUntil([&] { return std::filesystem::exists(warmUpEnd); }))
        << (game.Hung() ? "the game hung\n" : "the game ended before the warm-up's save\n") << ReadFile(errors);
    for (long resident; !std::filesystem::exists(exitSave) && (resident = game.ResidentKiB()) > 0;) {
        curve.samples.push_back(resident);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // In the sanitizer build a leak found at exit makes the exit code non-zero.
    EXPECT_EQ(game.WaitForExit(), 0) << (game.Hung() ? "the game hung\n" : "the script's close did not end it cleanly\n")
                                     << ReadFile(errors);
    std::printf("peak resident memory of the whole run: %ld KiB\n", game.PeakResidentKiB());
    return curve;
}

// A long session of random play after a warm-up through every mode: from then on the
// game's memory must not grow with the length of play.
TEST(SoakTest, MemoryStaysFlatOverALongSessionOfRandomPlay)
{
    const int frames = SoakFrames();
    const MemoryCurve curve = PlaySoak(frames);
    ASSERT_GE(curve.samples.size(), 10u) << "too few readings of the game's memory";
    const long growth = curve.FifthMedian(4) - curve.FifthMedian(0);
    std::printf("resident memory over %d frames of play after the warm-up, %zu readings: start %ld KiB, "
                "end %ld KiB, peak %ld KiB; growth from the first fifth's median to the last's %ld KiB, "
                "fitted rise %.0f KiB\n",
                frames, curve.samples.size(), curve.samples.front(), curve.samples.back(),
                *std::max_element(curve.samples.begin(), curve.samples.end()), growth, curve.FittedRise());
#ifndef __SANITIZE_ADDRESS__
    // The address sanitizer holds freed memory back in quarantine, so there the curve
    // says nothing; its leak check at exit does.
    EXPECT_LE(growth, kAllowedGrowthKiB);
#endif
}

}  // namespace
