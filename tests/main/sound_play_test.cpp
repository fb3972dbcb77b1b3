// The game heard through its sound recording: OpenAL Soft's loopback device mixing the
// frame's delta of sound into a wave file every pass (completed when the game closes its
// sound on the way out). Under a script in frames that is 1/60 s a pass, so each sound
// lands in the file where its frame puts it, however long the frames take.
#include <cstdlib>
#include <fstream>

#include "scripted_game.h"
#include "tests/support/sound_match.h"
#include "tests/support/wave_file.h"

namespace {

class GameSoundTest : public ScriptedGameTest {
protected:
    void SetUp() override
    {
        ScriptedGameTest::SetUp();
        setenv("SKYMENDER_SOUND_FILE", wavePath.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("SKYMENDER_SOUND_FILE");
        ScriptedGameTest::TearDown();
    }

    std::filesystem::path wavePath = folder.root / "out.wav";
};

TEST_F(GameSoundTest, SilentUnderTheMainMenuAndTheMusicPlaysOnceTheGameStarts)
{
    const struct {
        const char* name;
        const char* script;
        bool heard;
    } cases[] = {
        {"the main menu", "frames\n30 close\n", false},
        {"the game started with Esc", "frames\n0 keydown Escape\n1 keyup Escape\n30 close\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Play(c.script);
        const std::vector<float> samples = testwave::ReadSamples(wavePath);
        ASSERT_FALSE(samples.empty()) << "the sound device was not closed on the way out";
        const auto [first, last] = testwave::SoundingSpan(samples);
        EXPECT_EQ(first < last, c.heard);
    }
}

// Pip in an empty sky (a map without blocks) falls out of the level about 100 frames
// after he is put at his checkpoint: at the start, under the main menu, and again once the
// game-over pause has ended. Between the two falls the pause menu opens and closes.
constexpr const char* kEmptyMap = "0\n0\n0\n";
constexpr const char* kFallAndPauseScript =
    "frames\n"
    "0 keydown G\n1 keyup G\n"  // lighting off: frames come faster
    "10 move 512 242\n11 ldown 512 242\n12 lup 512 242\n"  // "Start New Game"
    // The first fall, about frame 100; the pause ends 120 frames later.
    "240 keydown Escape\n241 keyup Escape\n"  // the pause menu
    "270 keydown Escape\n271 keyup Escape\n"  // closed
    "300 close\n";  // before the second fall

// Windows of the output in which the gain is read; the music's gain steps take effect
// within one.
constexpr long kWindow = 2048;
// What a window's gain is taken for, and the level left in it.
constexpr double kGainTolerance = 0.02;
constexpr double kUnexplained = 0.01;
// A sound's start is settled over this many windows (0.74 s): well past the fade of a fall.
constexpr int kRefineWindows = 16;

// The gains the ambient music is heard at from frame `from` to `to`, each held for a few
// windows running, in order; -1 for a stretch that fits no listed level.
std::vector<double> HeldGains(const std::vector<float>& output, long from, long to, const testwave::Placed& music,
                              const testwave::Placed& other, const std::vector<double>& levels)
{
    constexpr int kHeld = 3;  // windows: a step between two gains spans one or two
    std::vector<double> held;
    double current = 0.0;
    int run = 0;
    for (long at = from; at + kWindow <= to; at += kWindow) {
        const testwave::JointFit fit = testwave::FitBothAt(output, at, music, other, kWindow);
        double level = -1.0;
        for (const double candidate : levels) {
            if (std::fabs(fit.gains[0] - candidate) < kGainTolerance && fit.unexplained < kUnexplained)
                level = candidate;
        }
        run = level == current ? run + 1 : 1;
        current = level;
        if (run == kHeld && (held.empty() || held.back() != level))
            held.push_back(level);
    }
    return held;
}

TEST_F(GameSoundTest, TheMusicIsFullAfterStartLowUnderThePauseMenuAndStartsOverAfterTheJingleOfAFall)
{
    using namespace testwave;
    std::ofstream(folder.blockStates / "GameState.pzl") << kEmptyMap;
    Play(kFallAndPauseScript);
    const std::vector<float> output = ReadSamples(wavePath);
    const std::filesystem::path sounds = BuildDir() / "assets" / "sounds";
    const Reference music{MixAlone(DecodeOgg(sounds / "PSM_Ambient_v1.ogg")), true};
    const Reference jingle{MixAlone(DecodeOgg(sounds / "PSM_Game_Over.ogg")), false};
    // Silent under the main menu, and from the sources' stop on the way out to the close
    // of the device.
    const auto [heardFrom, heardTo] = SoundingSpan(output);
    const long heard = static_cast<long>(heardFrom), end = static_cast<long>(heardTo) + 1;
    ASSERT_LT(heard, end) << "nothing was heard";

    // "Start New Game" starts the music from its first sample, at full gain, sample for
    // sample as decoded.
    const Found started = FindStart(output, heard - 4096, heard + 4096, music, 0, 4 * kWindow);
    ASSERT_GT(started.fit.correlation, 0.99) << "what starts with the game is not the ambient music as decoded";
    EXPECT_NEAR(started.fit.gain, 1.0, kGainTolerance);

    // It plays at full gain, alone, until Pip falls.
    long fall = started.at;
    for (; fall < end; fall += kWindow) {
        const Fit fit = FitAt(output, fall, music, fall - started.at, kWindow);
        if (fit.correlation < 1.0 - kUnexplained || std::fabs(fit.gain - 1.0) > kGainTolerance)
            break;
    }
    ASSERT_GT(fall - started.at, 20 * kWindow) << "the music was at full gain only until output frame " << fall;
    ASSERT_LT(fall, end) << "Pip never fell";

    // The jingle starts with the fall, and the music fades out under it. The fading music
    // blurs the jingle's start; the gain each window of the music fits sharpens it.
    const Found jingleHeard = FindStart(output, fall - 4 * kWindow, fall + kWindow, jingle, 0, 4 * kWindow);
    ASSERT_GT(jingleHeard.fit.correlation, 0.5) << "no game-over jingle after the fall";
    const Placed oldMusic{&music, started.at};
    const Placed jinglePlaced{&jingle, RefineStart(output, jingleHeard.at, 256, jingle, oldMusic, kWindow, kRefineWindows)};
    const long jingleEnd = jinglePlaced.at + static_cast<long>(SoundingSpan(jingle.mix).second);
    long faded = jinglePlaced.at;
    for (; faded < jingleEnd; faded += kWindow) {
        const JointFit fit = FitBothAt(output, faded, oldMusic, jinglePlaced, kWindow);
        if (std::fabs(fit.gains[0]) < kGainTolerance && fit.unexplained < kUnexplained)
            break;
    }
    ASSERT_LT(faded, jingleEnd) << "the music did not fade out under the jingle";

    // After the pause the music starts again from its first sample, in the first window
    // that the jingle and the faded music no longer explain.
    long again = faded;
    while (again < end && FitBothAt(output, again, oldMusic, jinglePlaced, kWindow).unexplained < 0.1)
        again += kWindow;
    ASSERT_LT(again, end) << "the music did not come back after the game-over pause";
    const Found restarted = FindStart(Without(output, jinglePlaced, kWindow), again - 3 * kWindow,
                                      again + kWindow, music, 0, 4 * kWindow);
    const Placed newMusic{&music, RefineStart(output, restarted.at, 256, music, jinglePlaced, kWindow, kRefineWindows)};
    // Between the fade and then: the jingle at full gain, alone.
    int jingleWindows = 0;
    for (long at = faded; at + kWindow <= std::min(newMusic.at, jingleEnd); at += kWindow) {
        const JointFit fit = FitBothAt(output, at, oldMusic, jinglePlaced, kWindow);
        EXPECT_NEAR(fit.gains[1], 1.0, 0.05) << "the jingle at output frame " << at;
        EXPECT_LT(fit.unexplained, kUnexplained) << "at output frame " << at;
        ++jingleWindows;
    }
    EXPECT_GT(jingleWindows, 10);

    // From there: full gain, 0.4 under the pause menu, full again once it closes.
    EXPECT_EQ(HeldGains(output, newMusic.at, end, newMusic, jinglePlaced, {1.0, 0.4}),
              (std::vector<double>{1.0, 0.4, 1.0}))
        << "the music after the game-over pause, from output frame " << newMusic.at
        << " (its first sample fits with correlation " << restarted.fit.correlation << ")";
}

}  // namespace
