// What reaches the speakers: OpenAL Soft's wave-file driver writes its mix to a file,
// which the tests read back. OpenAL Soft picks its driver once per process, so these
// tests need a process of their own, as CTest gives every test.
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tests/audio/sound_fixture.h"

namespace {

constexpr int kOutputChannels = 2;

class SoundOutputTest : public testsound::SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        wavePath = (folder / "out.wav").string();
        const std::string conf = (folder / "alsoft.conf").string();
        // Float samples: no dither, so silence is exactly zero.
        std::ofstream(conf) << "[general]\nchannels = stereo\nsample-type = float32\nfrequency = "
                            << testsound::kRate << "\ndither = false\n[wave]\nfile = " << wavePath << "\n";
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

    // Closes the device, which completes the file, and reads its samples: interleaved
    // stereo floats.
    std::vector<float> Output()
    {
        sound.Release();
        std::ifstream in(wavePath, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.compare(0, 4, "RIFF"), 0);
        std::vector<float> samples;
        for (size_t at = 12; at + 8 <= bytes.size();) {
            uint32_t size = 0;
            std::memcpy(&size, bytes.data() + at + 4, 4);
            const std::string id = bytes.substr(at, 4);
            if (id == "fmt ") {
                uint16_t channels = 0, bits = 0;
                std::memcpy(&channels, bytes.data() + at + 10, 2);
                std::memcpy(&bits, bytes.data() + at + 22, 2);
                EXPECT_EQ(channels, kOutputChannels);
                EXPECT_EQ(bits, 32);
            } else if (id == "data") {
                const size_t count = std::min<size_t>(size, bytes.size() - at - 8) / sizeof(float);
                samples.resize(count);
                std::memcpy(samples.data(), bytes.data() + at + 8, count * sizeof(float));
                break;
            }
            at += 8 + size;
        }
        return samples;
    }

    // The frames from the first sounding one to the last; empty when all is silent.
    static std::pair<size_t, size_t> SoundingSpan(const std::vector<float>& samples)
    {
        size_t first = samples.size() / kOutputChannels, last = 0;
        for (size_t i = 0; i < samples.size(); ++i) {
            if (samples[i] != 0.0f) {
                first = std::min(first, i / kOutputChannels);
                last = i / kOutputChannels;
            }
        }
        return {first, last};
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
        const auto [first, last] = SoundingSpan(samples);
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
    const auto [first, last] = SoundingSpan(samples);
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
