#pragma once
// Finds known sounds in what OpenAL Soft's wave-file driver wrote: each Ogg file decoded
// as the game decodes it and mixed alone by the same library, then matched against the
// output by correlation, so a test can tell which sound plays, from where and how loud.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tests/support/wave_file.h"

namespace testwave {

// A stream's 16-bit samples as vorbisfile hands them over, interleaved.
struct Pcm {
    int channels = 0;
    int rate = 0;
    std::vector<int16_t> samples;
    size_t Frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
};

inline Pcm DecodeOgg(const std::filesystem::path& path)
{
    Pcm pcm;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) < 0) {
        ADD_FAILURE() << "cannot decode " << path;
        return pcm;
    }
    pcm.channels = ov_info(&file, -1)->channels;
    pcm.rate = static_cast<int>(ov_info(&file, -1)->rate);
    char chunk[16384];
    int section = 0;
    for (long got; (got = ov_read(&file, chunk, sizeof chunk, 0, 2, 1, &section)) != 0;) {
        if (got < 0)
            continue;
        const auto* words = reinterpret_cast<const int16_t*>(chunk);
        pcm.samples.insert(pcm.samples.end(), words, words + got / 2);
    }
    ov_clear(&file);
    return pcm;
}

// The stream played alone at gain 1 from a source placed as the game places its sources,
// rendered by OpenAL Soft's loopback device in the wave driver's output format: what the
// driver writes for it, frame for frame. The current context stays current.
inline std::vector<float> MixAlone(const Pcm& pcm)
{
    ALCcontext* const current = alcGetCurrentContext();
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, pcm.rate, 0};
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, attributes) : nullptr;
    std::vector<float> mix(pcm.Frames() * kChannels);
    if (!context) {
        ADD_FAILURE() << "no OpenAL loopback device";
        if (device)
            alcCloseDevice(device);
        return mix;
    }
    alcMakeContextCurrent(context);
    ALuint buffer = 0, source = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, pcm.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.samples.data(),
                 static_cast<ALsizei>(pcm.samples.size() * sizeof(int16_t)), pcm.rate);
    alGenSources(1, &source);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcePlay(source);
    alcRenderSamplesSOFT(device, mix.data(), static_cast<ALCsizei>(pcm.Frames()));
    alDeleteSources(1, &source);
    alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(current);
    alcDestroyContext(context);
    alcCloseDevice(device);
    return mix;
}

// A sound mixed alone, repeated without end when it is a loop.
struct Reference {
    std::vector<float> mix;  // interleaved stereo
    bool loop = false;

    long Frames() const { return static_cast<long>(mix.size() / kChannels); }
    // Sample c of frame i; before its start all is silent, past its end a loop starts
    // over and a one-shot is silent.
    float At(long i, int c) const
    {
        if (loop && i >= 0)
            i %= Frames();
        return i >= 0 && i < Frames() ? mix[static_cast<size_t>(i) * kChannels + static_cast<size_t>(c)] : 0.0f;
    }
};

// A reference laid on the output with its first frame at output frame `at` (which may
// be negative: it started before).
struct Placed {
    const Reference* reference;
    long at;
};

// How a stretch of the output fits a reference: the gain that fits best (least squares)
// and the normalised correlation.
struct Fit {
    double gain = 0.0;
    double correlation = 0.0;
};

// Sample c of output frame i; silent outside the output.
inline float OutputAt(const std::vector<float>& output, long i, int c)
{
    const size_t index = static_cast<size_t>(i) * kChannels + static_cast<size_t>(c);
    return i >= 0 && index < output.size() ? output[index] : 0.0f;
}

// How `window` frames of the output from frame `at` fit the reference from frame `from`.
inline Fit FitAt(const std::vector<float>& output, long at, const Reference& reference, long from, long window)
{
    double xy = 0.0, xx = 0.0, yy = 0.0;
    for (long i = 0; i < window; ++i) {
        for (int c = 0; c < kChannels; ++c) {
            const double x = reference.At(from + i, c);
            const double y = OutputAt(output, at + i, c);
            xy += x * y;
            xx += x * x;
            yy += y * y;
        }
    }
    Fit fit;
    if (xx > 0.0)
        fit.gain = xy / xx;
    if (xx > 0.0 && yy > 0.0)
        fit.correlation = xy / std::sqrt(xx * yy);
    return fit;
}

// The gains at which two placed references together fit `window` frames of the output
// from frame `at` best (least squares), and the share of the output's energy they leave
// unexplained.
struct JointFit {
    double gains[2] = {0.0, 0.0};
    double unexplained = 1.0;
};

inline JointFit FitBothAt(const std::vector<float>& output, long at, const Placed& first, const Placed& second,
                          long window)
{
    double aa = 0.0, ab = 0.0, bb = 0.0, ay = 0.0, by = 0.0, yy = 0.0;
    for (long i = at; i < at + window; ++i) {
        for (int c = 0; c < kChannels; ++c) {
            const double a = first.reference->At(i - first.at, c);
            const double b = second.reference->At(i - second.at, c);
            const double y = OutputAt(output, i, c);
            aa += a * a;
            ab += a * b;
            bb += b * b;
            ay += a * y;
            by += b * y;
            yy += y * y;
        }
    }
    JointFit fit;
    const double determinant = aa * bb - ab * ab;
    if (aa > 0.0 && bb > 0.0 && determinant > 1e-9 * aa * bb) {
        fit.gains[0] = (ay * bb - by * ab) / determinant;
        fit.gains[1] = (by * aa - ay * ab) / determinant;
    } else if (aa > 0.0) {
        fit.gains[0] = ay / aa;
    } else if (bb > 0.0) {
        fit.gains[1] = by / bb;
    }
    // |y - g0 a - g1 b|^2 expanded.
    const double g0 = fit.gains[0], g1 = fit.gains[1];
    const double rest = yy - 2.0 * (g0 * ay + g1 * by) + g0 * g0 * aa + 2.0 * g0 * g1 * ab + g1 * g1 * bb;
    fit.unexplained = yy > 0.0 ? std::max(0.0, rest) / yy : 0.0;
    return fit;
}

// Where in the output, from frame `first` to frame `last`, the reference's frames from
// `from` on begin: the best correlated start.
struct Found {
    long at = 0;
    Fit fit;
};

inline Found FindStart(const std::vector<float>& output, long first, long last, const Reference& reference, long from,
                       long window)
{
    Found best;
    for (long at = std::max(0L, first); at <= last; ++at) {
        const Fit fit = FitAt(output, at, reference, from, window);
        if (fit.correlation > best.fit.correlation)
            best = {at, fit};
    }
    return best;
}

// The start of the reference within `radius` frames of `near` that, together with another
// sound at the gains that fit each window of `window` frames best, leaves the least of
// `windows` windows of the output unexplained: a start found while the other sound
// still plays and changes its gain.
inline long RefineStart(const std::vector<float>& output, long near, long radius, const Reference& reference,
                        const Placed& other, long window, int windows)
{
    long best = near;
    double least = 1e30;
    for (long at = near - radius; at <= near + radius; ++at) {
        double unexplained = 0.0;
        for (int k = 0; k < windows; ++k)
            unexplained += FitBothAt(output, at + k * window, {&reference, at}, other, window).unexplained;
        if (unexplained < least) {
            least = unexplained;
            best = at;
        }
    }
    return best;
}

// The output less a placed reference at the gain each window of `window` frames fits:
// what else was heard.
inline std::vector<float> Without(const std::vector<float>& output, const Placed& placed, long window)
{
    std::vector<float> rest = output;
    const long frames = static_cast<long>(output.size() / kChannels);
    for (long start = std::max(0L, placed.at); start < frames; start += window) {
        const double gain = FitAt(output, start, *placed.reference, start - placed.at, window).gain;
        for (long i = start; i < std::min(frames, start + window); ++i) {
            for (int c = 0; c < kChannels; ++c)
                rest[static_cast<size_t>(i) * kChannels + static_cast<size_t>(c)] -=
                    static_cast<float>(gain * placed.reference->At(i - placed.at, c));
        }
    }
    return rest;
}

}  // namespace testwave
