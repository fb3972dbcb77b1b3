#pragma once
// Sound tests on the real OpenAL Soft (the null driver unless a test picks another) with
// Ogg files written into a temporary folder, and the log in that folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/log.h"
#include "app/timer.h"
#include "audio/sound_manager.h"
#include "ogg_writer.h"

namespace testsound {

constexpr int kRate = 44100;
// Bytes of one buffer fill, in frames of 16-bit samples.
constexpr int kMonoFramesPerBuffer = SoundManager::kBufferBytes / 2;
constexpr int kStereoFramesPerBuffer = SoundManager::kBufferBytes / 4;

// A steady tone of whole periods, so that it runs on into its own start without a click.
inline std::vector<float> Tone(int frames, float frequency, float level = 0.5f)
{
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[static_cast<size_t>(i)] = level * std::sin(6.2831853f * frequency * static_cast<float>(i) / kRate);
    return samples;
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("sound_" + std::to_string(getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder);
        gLog.logFile.close();
        ASSERT_TRUE(gLog.Init((folder / "log.txt").c_str()));
        gTimer.Init();
        gTimer.delta = 0.0f;
    }

    void TearDown() override
    {
        sound.Release();
        gLog.logFile.close();
        std::filesystem::remove_all(folder);
    }

    // Writes an Ogg file of the given channels (planar) into the folder; its path.
    std::string WriteStream(const std::string& name, const std::vector<std::vector<float>>& channels,
                            int rate = kRate) const
    {
        const std::string path = (folder / name).string();
        std::string error;
        EXPECT_TRUE(WriteOgg(path, rate, channels, 0.4f, &error)) << error;
        return path;
    }
    std::string WriteMono(const std::string& name, int frames, float frequency = 450.0f) const
    {
        return WriteStream(name, {Tone(frames, frequency)});
    }

    std::vector<std::string> LogLines()
    {
        gLog.logFile.flush();
        std::ifstream in(folder / "log.txt");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            // Past the "(mm:ss:mmm) " stamp.
            const size_t text = line.find(") ");
            lines.push_back(text == std::string::npos ? line : line.substr(text + 2));
        }
        return lines;
    }

    static ALint SourceInt(int source, ALenum what)
    {
        ALint value = 0;
        alGetSourcei(static_cast<ALuint>(source), what, &value);
        return value;
    }

    // One main-loop pass of the sound manager with the given frame delta.
    void Frame(float seconds)
    {
        gTimer.delta = seconds;
        sound.Update();
    }

    std::filesystem::path folder;
    SoundManager sound;
};

}  // namespace testsound
