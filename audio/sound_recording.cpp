/*
 * Records the loopback device's mix as a stereo 32-bit float wave file. Open writes a header that
 * claims no data, Render appends whole sample frames as the game's clock advances, and Close
 * rewrites the header with the final frame count.
 */
#include "audio/sound_recording.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/log.h"

namespace {

constexpr int kChannels = 2;
constexpr int kBytesPerSample = 4;  // 32-bit float
constexpr long kHeaderBytes = 44;

void PutWord(std::FILE* file, uint32_t value, int bytes)
{
    for (int k = 0; k < bytes; ++k)
        std::fputc(static_cast<int>((value >> (8 * k)) & 0xFF), file);
}

// The RIFF header of a float wave file holding `frames` sample frames.
void WriteHeader(std::FILE* file, long frames)
{
    // For 44100 frames (one second) this is 44100 x 2 x 4 = 352800 bytes; the RIFF size written
    // next adds the 36 header bytes that follow its own field.
    const uint32_t dataBytes = static_cast<uint32_t>(frames) * kChannels * kBytesPerSample;
    std::fputs("RIFF", file);
    PutWord(file, static_cast<uint32_t>(kHeaderBytes - 8) + dataBytes, 4);
    std::fputs("WAVEfmt ", file);
    PutWord(file, 16, 4);
    PutWord(file, 3, 2);  // IEEE float
    PutWord(file, kChannels, 2);
    PutWord(file, SoundRecording::kRate, 4);
    // Bytes per second: 44100 x 8 = 352800. Then come 8 bytes per frame and 32 bits per sample.
    PutWord(file, SoundRecording::kRate * kChannels * kBytesPerSample, 4);
    PutWord(file, kChannels * kBytesPerSample, 2);
    PutWord(file, 8 * kBytesPerSample, 2);
    std::fputs("data", file);
    PutWord(file, dataBytes, 4);
}

}  // namespace

const char* SoundRecording::RequestedFile()
{
    return std::getenv("SKYMENDER_SOUND_FILE");
}

const ALCint* SoundRecording::Attributes()
{
    // The list ends with 0 and matches the header: two channels of floats at kRate.
    static const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                        ALC_FLOAT_SOFT, ALC_FREQUENCY, kRate, 0};
    return attributes;
}

ALCdevice* SoundRecording::Open(const char* path)
{
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        gLog.Print(Log::kFile, "No loopback device to record the sound with.");
        return nullptr;
    }
    device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device)
        return nullptr;
    file = std::fopen(path, "wb");
    if (!file) {
        gLog.Print(Log::kFile, "Could not open the sound file: %s.", path);
        alcCloseDevice(device);
        device = nullptr;
        return nullptr;
    }
    // This zero-frame header only holds the place that Close overwrites.
    WriteHeader(file, 0);
    owed = 0.0;
    frames = 0;
    return device;
}

void SoundRecording::Render(float dt)
{
    if (!file)
        return;
    // Fractions carry over: dt = 0.0167 s makes 736.47 frames due, 736 are mixed now, and 0.47
    // waits for the next call.
    owed += static_cast<double>(dt) * kRate;
    const long due = static_cast<long>(owed);
    if (due <= 0)
        return;
    owed -= static_cast<double>(due);
    // Two floats per frame, interleaved left and right.
    std::vector<float> mix(static_cast<size_t>(due) * kChannels);
    alcRenderSamplesSOFT(device, mix.data(), static_cast<ALCsizei>(due));
    std::fwrite(mix.data(), sizeof(float), mix.size(), file);
    frames += due;
}

void SoundRecording::Close()
{
    if (!file)
        return;
    std::fseek(file, 0, SEEK_SET);
    WriteHeader(file, frames);
    std::fclose(file);
    file = nullptr;
    // The device is only forgotten here; SoundManager::Release closes it.
    device = nullptr;
}
