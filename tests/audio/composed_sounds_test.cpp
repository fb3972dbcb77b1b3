// The sounds that tools/sound composes into build/assets/sounds, decoded by vorbisfile.
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "sound_fixture.h"

namespace {

using testsound::SoundsFolder;

// Keeps only the first channel's samples, which is all the level, length, seam and similarity
// checks read. Channels and rate come from ov_info of the current link.
struct Decoded {
    int channels = 0;
    long rate = 0;
    std::vector<float> left;  // the first channel
};

Decoded Decode(const std::filesystem::path& path)
{
    Decoded sound;
    OggVorbis_File file;
    // A file that will not open is recorded as a failure but not a fatal one. The empty Decoded
    // returned then stops the first test at its ASSERT on empty samples.
    if (ov_fopen(path.c_str(), &file) < 0) {
        ADD_FAILURE() << "cannot decode " << path;
        return sound;
    }
    sound.channels = ov_info(&file, -1)->channels;
    sound.rate = ov_info(&file, -1)->rate;
    float** pcm = nullptr;
    int section = 0;
    // ov_read_float returns frames per channel, at most 4096 a call, and zero at the end or a
    // negative error, and either ends the loop. pcm[0] is the first channel's block, which is
    // copied at once because the next call reuses it.
    for (long frames; (frames = ov_read_float(&file, &pcm, 4096, &section)) > 0;)
        sound.left.insert(sound.left.end(), pcm[0], pcm[0] + frames);
    ov_clear(&file);
    return sound;
}

float Peak(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (const float sample : samples)
        peak = std::max(peak, std::fabs(sample));
    return peak;
}

TEST(ComposedSoundsTest, EachSoundHasItsKindLengthAndLevel)
{
    const struct {
        const char* file;
        int channels;
        double shortest, longest;  // seconds
        bool loop;
    } cases[] = {
        {"PSM_Ambient_v1.ogg", 2, 20, 60, true}, {"PSM_Toy_v1.ogg", 2, 20, 60, true},
        {"PSM_Sandbox.ogg", 2, 20, 60, true},    {"PSM_Game_Over.ogg", 2, 1, 6, false},
        {"PSM_Victory.ogg", 2, 1, 6, false},     {"attach1.ogg", 1, 0.05, 1, false},
        {"attach2.ogg", 1, 0.05, 1, false},      {"attach3.ogg", 1, 0.05, 1, false},
        {"detach1.ogg", 1, 0.05, 1, false},      {"detach2.ogg", 1, 0.05, 1, false},
        {"detach3.ogg", 1, 0.05, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Decoded sound = Decode(SoundsFolder() / c.file);
        ASSERT_FALSE(sound.left.empty());
        EXPECT_EQ(sound.channels, c.channels);
        // The length in seconds is frames over the sample rate: 88200 frames at 44100 Hz make 2.0
        // s.
        const double seconds = static_cast<double>(sound.left.size()) / static_cast<double>(sound.rate);
        EXPECT_GE(seconds, c.shortest);
        EXPECT_LE(seconds, c.longest);
        // Well heard, and not clipped.
        EXPECT_GT(Peak(sound.left), 0.3f);
        EXPECT_LT(Peak(sound.left), 0.99f);
        // A loop runs on into its start with no step larger than the music's own; a
        // one-shot sound dies away before its end.
        float largestStep = 0.0f;
        // This is the largest jump between neighbouring samples anywhere in the sound, the
        // yardstick for the loop seam below.
        for (size_t i = 1; i < sound.left.size(); ++i)
            largestStep = std::max(largestStep, std::fabs(sound.left[i] - sound.left[i - 1]));
        const float end = sound.left.back();
        if (c.loop) {
            // The jump from the last sample back to the first may be no bigger than any step
            // inside the sound, so the point where the loop wraps adds no click.
            EXPECT_LE(std::fabs(sound.left.front() - end), largestStep);
        } else {
            EXPECT_LT(std::fabs(end), 0.01f);
        }
    }
}

// The three clicks, and the three pops, are not one sound at three volumes: each pair
// has little in common at any small shift in time.
TEST(ComposedSoundsTest, TheThreeWeldAndThreeSplitSoundsDiffer)
{
    for (const char* kind : {"attach", "detach"}) {
        std::vector<std::vector<float>> sounds;
        for (int i = 1; i <= 3; ++i)
            sounds.push_back(Decode(SoundsFolder() / (kind + std::to_string(i) + ".ogg")).left);
        for (int a = 0; a < 3; ++a) {
            for (int b = a + 1; b < 3; ++b) {
                SCOPED_TRACE(std::string(kind) + " " + std::to_string(a + 1) + " and " + std::to_string(b + 1));
                const std::vector<float>& x = sounds[static_cast<size_t>(a)];
                const std::vector<float>& y = sounds[static_cast<size_t>(b)];
                double xx = 0, yy = 0;
                for (const float v : x)
                    xx += v * v;
                for (const float v : y)
                    yy += v * v;
                double best = 0.0;
                // This is a cross-correlation over shifts of -200 to 200 samples in steps of 4,
                // divided by the square root of both energies, so it cannot exceed 1. A value of 1
                // means one sound is the other scaled, so a best below 0.5 at every shift shows
                // the pair differ.
                for (int shift = -200; shift <= 200; shift += 4) {
                    double xy = 0.0;
                    for (size_t i = 0; i < x.size(); ++i) {
                        const long j = static_cast<long>(i) + shift;
                        if (j >= 0 && j < static_cast<long>(y.size()))
                            xy += x[i] * y[static_cast<size_t>(j)];
                    }
                    best = std::max(best, std::fabs(xy) / std::sqrt(xx * yy));
                }
                EXPECT_LT(best, 0.5);
            }
        }
    }
}

}  // namespace
