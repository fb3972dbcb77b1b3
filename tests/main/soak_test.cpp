#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "game_process.h"
#include "soak_script.h"

namespace {

constexpr uint32_t kSeed = 16;
// Kept short for CI; SKYMENDER_SOAK_FRAMES sets a longer run.
constexpr int kFramesByDefault = 120;
// What may come on top of the short run's peak: the blocks added up to the cap and the
// allocator's slack.
constexpr long kAllowedGrowthKiB = 16 * 1024;

int SoakFrames()
{
    const char* frames = std::getenv("SKYMENDER_SOAK_FRAMES");
    return frames ? std::atoi(frames) : kFramesByDefault;
}

// Plays the seed's script of the given length in a game folder of its own to its close;
// the program's peak resident memory (KiB).
long PlaySoak(int frames)
{
    GameFolder folder("soak");
    const auto script = folder.root / "script.txt";
    const auto errors = folder.root / "stderr.txt";
    std::ofstream(script) << MakeSoakScript(kSeed, frames);
    setenv("SKYMENDER_INPUT_SCRIPT", script.c_str(), 1);
    GameProcess game("SkyMender-1024x768-windowed", folder.bin, {}, errors);
    unsetenv("SKYMENDER_INPUT_SCRIPT");
    // In the sanitizer build a leak found at exit makes the exit code non-zero.
    EXPECT_EQ(game.WaitForExit(), 0) << "the script's close did not end it cleanly\n" << ReadFile(errors);
    return game.PeakResidentKiB();
}

// The same session of random play, short and four times as long: the longer one starts
// with the shorter one's every input, so past the warm-up the game's memory must not
// grow with the length of play.
TEST(SoakTest, MemoryStaysFlatOverALongSessionOfRandomPlay)
{
    const int frames = SoakFrames();
    const long shortPeak = PlaySoak(frames);
    const long longPeak = PlaySoak(4 * frames);
    std::printf("peak resident memory: %ld KiB after %d frames, %ld KiB after %d frames\n", shortPeak, frames,
                longPeak, 4 * frames);
#ifndef __SANITIZE_ADDRESS__
    // The address sanitizer holds freed memory back in quarantine, so there the peak says
    // nothing; its leak check at exit does.
    EXPECT_LE(longPeak - shortPeak, kAllowedGrowthKiB);
#endif
}

}  // namespace
