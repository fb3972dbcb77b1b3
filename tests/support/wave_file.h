#pragma once
// Reads what OpenAL Soft's wave-file driver wrote: a RIFF file of 32-bit float samples.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace testwave {

constexpr int kChannels = 2;

// The settings that make the driver write stereo floats into the file: no dither, so
// silence is exactly zero.
inline std::string DriverSettings(int rate, const std::filesystem::path& file)
{
    return "[general]\nchannels = stereo\nsample-type = float32\nfrequency = " + std::to_string(rate) +
           "\ndither = false\n[wave]\nfile = " + file.string() + "\n";
}

// The file's interleaved stereo samples.
inline std::vector<float> ReadSamples(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.compare(0, 4, "RIFF"), 0) << path;
    std::vector<float> samples;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        const std::string id = bytes.substr(at, 4);
        if (id == "fmt ") {
            uint16_t channels = 0, bits = 0;
            std::memcpy(&channels, bytes.data() + at + 10, 2);
            std::memcpy(&bits, bytes.data() + at + 22, 2);
            EXPECT_EQ(channels, kChannels);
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

// The frames from the first sounding one to the last; first = the frame count when all
// is silent.
inline std::pair<size_t, size_t> SoundingSpan(const std::vector<float>& samples)
{
    size_t first = samples.size() / kChannels, last = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (samples[i] != 0.0f) {
            first = std::min(first, i / kChannels);
            last = i / kChannels;
        }
    }
    return {first, last};
}

}  // namespace testwave
