// What reaches the speakers: OpenAL Soft's wave-file driver writes its mix to a file,
// which the tests read back. OpenAL Soft picks its driver once per process, so these
// tests need a process of their own, as CTest gives every test.
#include <unistd.h>

#include <fstream>

#include "tests/audio/sound_fixture.h"
#include "tests/support/sound_match.h"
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

// A sweep between two pitches: no stretch of it looks like another, so a match by
// correlation finds one place only.
std::vector<float> Sweep(int frames, float from, float to)
{
    std::vector<float> samples(static_cast<size_t>(frames));
    const double seconds = static_cast<double>(frames) / testsound::kRate;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / testsound::kRate;
        samples[static_cast<size_t>(i)] =
            static_cast<float>(0.5 * std::sin(6.283185307 * (from * t + (to - from) * t * t / (2.0 * seconds))));
    }
    return samples;
}

// Each channel its own sweep, so a swap or a mix-up of the channels shows too.
std::vector<std::vector<float>> StereoSweeps(int frames)
{
    return {Sweep(frames, 300.0f, 2500.0f), Sweep(frames, 1800.0f, 600.0f)};
}

constexpr long kMatchWindow = 8192;

TEST_F(SoundOutputTest, TheDecodedSamplesComeOutAsTheyAre)
{
    // Three buffers' worth and a part of one.
    const int frames = 3 * testsound::kStereoFramesPerBuffer + 1000;
    const std::string path = WriteStream("sweeps.ogg", StereoSweeps(frames));
    const int effect = sound.OpenEffect(path.c_str());
    sound.Restart(effect, true);
    ASSERT_TRUE(PlayUntil([&] { return SourceInt(effect, AL_SOURCE_STATE) == AL_STOPPED; }));
    const std::vector<float> output = Output();
    const testwave::Reference decoded{testwave::MixAlone(testwave::DecodeOgg(path)), false};
    ASSERT_EQ(decoded.Frames(), frames);

    const long heard = static_cast<long>(testwave::SoundingSpan(output).first);
    const testwave::Found start = testwave::FindStart(output, heard - 256, heard + 256, decoded, 0, kMatchWindow);
    // The whole stream, sample for sample, at the gain it was given.
    const testwave::Fit whole = testwave::FitAt(output, start.at, decoded, 0, frames);
    EXPECT_GT(whole.correlation, 0.999);
    EXPECT_NEAR(whole.gain, 1.0, 0.01);
}

TEST_F(SoundOutputTest, ALoopStartsOverAtItsEndAndGoesOnFromWhereItStoodWhenItRanDry)
{
    // More than the eight buffers that are queued at once, not a whole number of them.
    const int frames = 10 * testsound::kStereoFramesPerBuffer + 1000;
    const std::string path = WriteStream("sweeps.ogg", StereoSweeps(frames));
    const int loop = sound.OpenLoop(path.c_str());
    const VorbisReader& decoder = sound.streams.at(static_cast<unsigned>(loop))->file;
    sound.Restart(loop, true);
    // Past its end once and a half, until its queue ends inside a pass.
    int played = 0;
    ASSERT_TRUE(PlayUntil([&] {
        played += SourceInt(loop, AL_BUFFERS_PROCESSED);
        const long queuedUpTo = static_cast<long>(decoder.Tell());
        return played * testsound::kStereoFramesPerBuffer > frames * 3 / 2 &&
               queuedUpTo > testsound::kStereoFramesPerBuffer && queuedUpTo < frames - testsound::kStereoFramesPerBuffer;
    }));
    const long stood = static_cast<long>(decoder.Tell());
    // Then nothing refills it until it has played all it had and stopped; a little later
    // the next frame finds it so.
    for (int i = 0; i < 4000 && SourceInt(loop, AL_SOURCE_STATE) != AL_STOPPED; ++i)
        usleep(5000);
    ASSERT_EQ(SourceInt(loop, AL_SOURCE_STATE), AL_STOPPED);
    usleep(50000);
    Frame(1.0f / 60.0f);
    played = 0;
    ASSERT_TRUE(PlayUntil([&] {
        played += SourceInt(loop, AL_BUFFERS_PROCESSED);
        return played > 2;
    }));
    const std::vector<float> output = Output();
    const testwave::Reference decoded{testwave::MixAlone(testwave::DecodeOgg(path)), true};
    ASSERT_EQ(decoded.Frames(), frames);

    // Up to the silence it is the stream over and over.
    const long heard = static_cast<long>(testwave::SoundingSpan(output).first);
    const testwave::Found start = testwave::FindStart(output, heard - 256, heard + 256, decoded, 0, kMatchWindow);
    long dry = start.at;
    while (dry < static_cast<long>(output.size() / testwave::kChannels) &&
           (output[static_cast<size_t>(dry) * testwave::kChannels] != 0.0f ||
            output[static_cast<size_t>(dry) * testwave::kChannels + 1] != 0.0f))
        ++dry;
    ASSERT_GT(dry - start.at, frames * 3 / 2) << "it fell silent before it had played past its end";
    EXPECT_EQ((dry - start.at) % frames, stood) << "it fell silent elsewhere than where its queue ended";
    const testwave::Fit looped = testwave::FitAt(output, start.at, decoded, 0, dry - start.at);
    EXPECT_GT(looped.correlation, 0.999) << "what it played up to the silence is not the stream repeated";
    EXPECT_NEAR(looped.gain, 1.0, 0.01);

    // After it, the stream goes on from the frame where it stopped.
    const long resumed = static_cast<long>(
        testwave::SoundingSpan(std::vector<float>(output.begin() + dry * testwave::kChannels, output.end())).first);
    ASSERT_GT(resumed, 0) << "it did not fall silent";
    const testwave::Found goesOn = testwave::FindStart(output, dry + resumed - 256, dry + resumed + 256, decoded,
                                                       stood, kMatchWindow);
    EXPECT_GT(goesOn.fit.correlation, 0.999) << "it did not go on from where it stood";
    EXPECT_NEAR(goesOn.fit.gain, 1.0, 0.01);
}

}  // namespace
