#pragma once
// Sound tests on the real OpenAL Soft (the null driver unless a test picks another) with
// Ogg files written into a temporary folder, and the log in that folder.
#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

// Where the build puts the sounds that tools/sound composes.
inline std::filesystem::path SoundsFolder()
{
    const char* build = std::getenv("SKYMENDER_BUILD_DIR");
    return std::filesystem::path(build ? build : "") / "assets" / "sounds";
}

// A file's one stream written anew: each of its packets, numbered from 1, is handed in
// turn to `take` with the new stream, whose pages `take` writes out as it likes, and then
// none (null) for the pages the new stream still holds.
template <typename TakePacket>
void Repack(const std::string& bytes, const TakePacket& take)
{
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer);
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    ogg_stream_state from, to;
    ogg_stream_init(&from, 0);
    ogg_stream_init(&to, 0);
    int packets = 0;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        if (ogg_page_bos(&page)) {
            ogg_stream_reset_serialno(&from, ogg_page_serialno(&page));
            ogg_stream_reset_serialno(&to, ogg_page_serialno(&page));
        }
        ogg_stream_pagein(&from, &page);
        ogg_packet packet;
        while (ogg_stream_packetout(&from, &packet) == 1)
            take(to, &packet, ++packets);
    }
    take(to, nullptr, packets + 1);
    ogg_stream_clear(&from);
    ogg_stream_clear(&to);
    ogg_sync_clear(&sync);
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
        std::string reason;
        ASSERT_TRUE(gLog.Init(reason, (folder / "log.txt").c_str())) << reason;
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
                            float quality = 0.4f) const
    {
        const std::string path = (folder / name).string();
        std::string error;
        EXPECT_TRUE(WriteOgg(path, kRate, channels, quality, &error)) << error;
        return path;
    }
    // Writes the bytes as a file into the folder; its path.
    std::string WriteFile(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        return (folder / name).string();
    }
    std::string WriteMono(const std::string& name, int frames, float frequency = 450.0f) const
    {
        return WriteStream(name, {Tone(frames, frequency)});
    }

    // A copy of a stream with every other page of sound left out: its packets are laid
    // out on small pages first, so decoding meets a hole every few hundred bytes.
    std::string WriteTornCopy(const std::string& name, const std::string& whole) const
    {
        std::ifstream in(whole, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream out(folder / name, std::ios::binary);
        int soundPages = 0;
        Repack(bytes, [&](ogg_stream_state& to, ogg_packet* packet, int number) {
            if (packet)
                ogg_stream_packetin(&to, packet);
            // The three header packets stay whole, on pages of their own.
            const bool sound = number > 3;
            ogg_page page;
            while (sound ? ogg_stream_flush_fill(&to, &page, packet ? 300 : 1) : ogg_stream_flush(&to, &page)) {
                if (!sound || soundPages++ % 2 == 0) {
                    out.write(reinterpret_cast<const char*>(page.header), page.header_len);
                    out.write(reinterpret_cast<const char*>(page.body), page.body_len);
                }
            }
        });
        return (folder / name).string();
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
