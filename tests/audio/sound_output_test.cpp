// What reaches the speakers: OpenAL Soft's wave-file driver writes its mix to a file,
// which the tests read back. OpenAL Soft picks its driver once per process, so these
// tests need a process of their own, as CTest gives every test.
#include <unistd.h>

#include <fstream>

#include "tests/audio/sound_fixture.h"
#include "tests/support/wave_file.h"

namespace {

constexpr int kOutputChannels = testwave::kChannels;

class SoundOutputTest : public testsound::SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        wavePath = (folder / "out.wav").string();
        const std::string conf = (folder / "alsoft.conf").string();
        std::ofstream(conf) << testwave::DriverSettings(testsound::kRate, wavePath);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        StartDevice();
    }

    // The wave driver opens its file with the device.
    void StartDevice()
    {
        ASSERT_TRUE(sound.Init());
        ASSERT_TRUE(std::filesystem::exists(wavePath))
            << "OpenAL Soft chose its driver earlier in this process; run this test on its own";
    }

    // Runs frames until the condition holds; the bound only keeps a broken build from
    // hanging, it is not what the test measures.
    template <typename Condition>
    bool PlayUntil(Condition condition)
    {
        for (int i = 0; i < 4000; ++i) {
            if (condition())
                return true;
            Frame(1.0f / 60.0f);
            usleep(5000);
        }
        return false;
    }

    // Closes the device, which completes the file, and reads its samples.
    std::vector<float> Output()
    {
        sound.Release();
        return testwave::ReadSamples(wavePath);
    }

    std::string wavePath;
};

TEST_F(SoundOutputTest, AnEffectIsHeardOnceAndNotAtGainZero)
{
    const int frames = testsound::kRate * 3 / 10;
    const struct {
        const char* name;
        float gain;
        bool heard;
    } cases[] = {{"at gain 1", 1.0f, true}, {"at gain 0", 0.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!sound.enabled) {
            ASSERT_NO_FATAL_FAILURE(StartDevice());
        }
        const int effect = sound.OpenEffect(WriteMono("click.ogg", frames).c_str());
        sound.SetGain(effect, c.gain);
        sound.Restart(effect, true);
        ASSERT_TRUE(PlayUntil([&] { return SourceInt(effect, AL_SOURCE_STATE) == AL_STOPPED; }));
        const std::vector<float> samples = Output();
        const auto [first, last] = testwave::SoundingSpan(samples);
        if (!c.heard) {
            EXPECT_GT(samples.size(), static_cast<size_t>(frames * kOutputChannels)) << "the mixer wrote too little";
            EXPECT_EQ(first, samples.size() / kOutputChannels) << "heard at gain 0";
            continue;
        }
        ASSERT_LT(first, last) << "nothing was heard";
        // Once, whole: as long as the stream, give or take the mixer's edges.
        EXPECT_NEAR(static_cast<double>(last - first), frames, frames * 0.02);
        float peak = 0.0f;
        for (const float sample : samples)
            peak = std::max(peak, std::fabs(sample));
        EXPECT_GT(peak, 0.2f);
    }
}

TEST_F(SoundOutputTest, ALoopRunsOnPastItsEndWithoutAGap)
{
    // One second of whole periods, about three buffers: the queue has a second to spare.
    const int frames = testsound::kRate;
    const int loop = sound.OpenLoop(WriteMono("loop.ogg", frames).c_str());
    sound.Restart(loop, true);
    // Until it has played past its end twice.
    int played = 0;
    ASSERT_TRUE(PlayUntil([&] {
        played += SourceInt(loop, AL_BUFFERS_PROCESSED);
        return played * testsound::kMonoFramesPerBuffer > 2 * frames;
    }));
    const std::vector<float> samples = Output();
    const auto [first, last] = testwave::SoundingSpan(samples);
    ASSERT_LT(first, last);
    EXPECT_GT(last - first, static_cast<size_t>(2 * frames));
    // A tone never rests on zero for two frames running.
    size_t longestRest = 0, rest = 0;
    for (size_t frame = first; frame <= last; ++frame) {
        rest = samples[frame * kOutputChannels] == 0.0f ? rest + 1 : 0;
        longestRest = std::max(longestRest, rest);
    }
    EXPECT_LT(longestRest, 2u);
}

}  // namespace
