/*
 * Draws sounds sample by sample into two-channel float tracks and then reshapes the finished mix.
 * Instruments compute each sample and hand it to Track::Add with a time and pan, and Add sums it
 * into both channels. Afterwards callers run whole-track passes such as Echo, Soften, WrapAround,
 * FadeOut and Normalise in the order they need. Noise repeats its sequence for a given seed, so
 * every run draws the same samples.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTwoPi = 6.28318530718f;

int ToFrame(float t) { return static_cast<int>(std::lround(t * kSampleRate)); }

}  // namespace

// Equal temperament from A at 440 Hz: note 69 gives 440, 81 gives 880 and 57 gives 220.
float NoteFrequency(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

float Envelope::At(float t, float length) const
{
    if (t < 0.0f)
        return 0.0f;
    // Rises linearly to 1 over attack, falls linearly to sustain over decay, then holds; with
    // attack 0.1, decay 0.2 and sustain 0.5, t = 0.2 gives 1 - 0.5 * 0.1 / 0.2 = 0.75.
    float level;
    if (t < attack)
        level = t / attack;
    else if (t < attack + decay)
        level = 1.0f - (1.0f - sustain) * (t - attack) / decay;
    else
        level = sustain;
    if (t > length) {
        // Released from wherever the note stood when let go.
        const float held = At(length, length + 1.0f);
        level = std::min(level, held) * std::max(0.0f, 1.0f - (t - length) / release);
    }
    return level;
}

Track::Track(float seconds)
    : frames(ToFrame(seconds)), channels(2, std::vector<float>(static_cast<size_t>(frames)))
{
}

void Track::Add(float t, float value, float pan)
{
    const int frame = ToFrame(t);
    // Samples outside the track are dropped, so instruments may run past its end.
    if (frame < 0 || frame >= frames)
        return;
    // Equal-power panning.
    const float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
    channels[0][static_cast<size_t>(frame)] += value * std::cos(angle);
    channels[1][static_cast<size_t>(frame)] += value * std::sin(angle);
}

void Track::WrapAround(float loopSeconds)
{
    const int loopFrames = ToFrame(loopSeconds);
    for (std::vector<float>& channel : channels) {
        // Folds everything past the loop point back onto the start, so a note ringing over the end
        // sounds at the beginning when the loop repeats. With a 100-frame loop in a 130-frame
        // track, frames 100 to 129 land on 0 to 29. loopSeconds must round to at least one frame.
        for (int i = loopFrames; i < frames; ++i)
            channel[static_cast<size_t>(i % loopFrames)] += channel[static_cast<size_t>(i)];
        channel.resize(static_cast<size_t>(std::min(frames, loopFrames)));
    }
    frames = std::min(frames, loopFrames);
}

void Track::Normalise(float peak)
{
    float loudest = 0.0f;
    for (const std::vector<float>& channel : channels) {
        for (const float sample : channel)
            loudest = std::max(loudest, std::fabs(sample));
    }
    // A silent track is left as it is rather than divided by zero; otherwise one factor scales
    // both channels, so loudest 0.4 with peak 0.8 doubles every sample.
    if (loudest == 0.0f)
        return;
    for (std::vector<float>& channel : channels) {
        for (float& sample : channel)
            sample *= peak / loudest;
    }
}

void Track::FadeOut(float seconds)
{
    const int span = std::min(frames, ToFrame(seconds));
    for (std::vector<float>& channel : channels) {
        for (int i = 0; i < span; ++i)
            channel[static_cast<size_t>(frames - 1 - i)] *= static_cast<float>(i) / static_cast<float>(span);
    }
}

void Track::Soften(float cutoff)
{
    // One-pole low-pass: each sample moves the state a fraction k toward the input, and a higher
    // cutoff brings k nearer 1 and smooths less.
    const float k = 1.0f - std::exp(-kTwoPi * cutoff / kSampleRate);
    for (std::vector<float>& channel : channels) {
        float state = 0.0f;
        for (float& sample : channel) {
            state += k * (sample - state);
            sample = state;
        }
    }
}

void Track::Echo(float delay, float feedback, float mix)
{
    std::vector<float>& left = channels[0];
    std::vector<float>& right = channels[1];
    const size_t lag = static_cast<size_t>(ToFrame(delay));
    std::vector<float> wetLeft(left.size()), wetRight(right.size());
    // Ping-pong echo: each side's repeat is the other side's dry plus echoed signal from lag
    // frames earlier, times feedback, so repeats cross sides and shrink. With feedback 0.35, a
    // left click returns on the right at 0.35 and on the left at about 0.12. The wet lines are
    // finished before any mixing, so the dry signal read here carries no echo.
    for (size_t i = lag; i < left.size(); ++i) {
        wetLeft[i] = (right[i - lag] + wetRight[i - lag]) * feedback;
        wetRight[i] = (left[i - lag] + wetLeft[i - lag]) * feedback;
    }
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] += wetLeft[i] * mix;
        right[i] += wetRight[i] * mix;
    }
}

float Noise::Next()
{
    state = state * 1664525u + 1013904223u;
    // The top 24 bits of the state, 0 to 2^24 - 1, divided by 2^23 give 0 up to just under 2, so
    // results lie in [-1, 1).
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

void Pad(Track& track, float start, float length, float midi, float volume, float pan)
{
    const Envelope envelope{0.6f, 0.8f, 0.8f, 1.4f};
    const float base = NoteFrequency(midi);
    // Three slightly detuned voices, each with a few soft harmonics.
    const float detune[] = {-0.004f, 0.0f, 0.0045f};
    const float harmonic[] = {1.0f, 0.35f, 0.15f, 0.06f};
    const float span = envelope.Span(length);
    for (float t = 0.0f; t < span; t += 1.0f / kSampleRate) {
        float value = 0.0f;
        for (int v = 0; v < 3; ++v) {
            const float f = base * (1.0f + detune[v]);
            for (int h = 0; h < 4; ++h)
                value += harmonic[h] * std::sin(kTwoPi * f * static_cast<float>(h + 1) * t + static_cast<float>(v));
        }
        const float breath = 0.85f + 0.15f * std::sin(kTwoPi * 0.25f * t);
        track.Add(start + t, value * envelope.At(t, length) * breath * volume * 0.12f,
                  pan + 0.3f * std::sin(kTwoPi * 0.1f * t));
    }
}

void Mallet(Track& track, float start, float midi, float volume, float pan)
{
    const float f = NoteFrequency(midi);
    const struct {
        float ratio, level, decay;
    } partials[] = {{1.0f, 1.0f, 3.0f}, {3.93f, 0.3f, 14.0f}, {9.5f, 0.08f, 40.0f}, {2.0f, 0.1f, 6.0f}};
    const float span = 1.5f;
    for (float t = 0.0f; t < span; t += 1.0f / kSampleRate) {
        float value = 0.0f;
        for (const auto& p : partials)
            value += p.level * std::exp(-p.decay * t) * std::sin(kTwoPi * f * p.ratio * t);
        const float attack = std::min(1.0f, t * 800.0f);
        track.Add(start + t, value * attack * volume * 0.5f, pan);
    }
}

void Bell(Track& track, float start, float midi, float volume, float pan)
{
    const float f = NoteFrequency(midi);
    const float span = 2.5f;
    for (float t = 0.0f; t < span; t += 1.0f / kSampleRate) {
        // Frequency modulation whose index falls from 2.5 toward 0, so the sidebands from the
        // 3.5-times modulator fade and the note settles toward a plain sine.
        const float index = 2.5f * std::exp(-4.0f * t);
        const float modulator = std::sin(kTwoPi * f * 3.5f * t);
        const float value = std::sin(kTwoPi * f * t + index * modulator) * std::exp(-2.2f * t);
        const float attack = std::min(1.0f, t * 1000.0f);
        track.Add(start + t, value * attack * volume * 0.4f, pan);
    }
}

void Pluck(Track& track, float start, float midi, float volume, float pan, float brightness)
{
    const float f = NoteFrequency(midi);
    // The delay line is one period long in whole frames, at least 2, so the pitch rounds to the
    // sample rate divided by an integer.
    const int period = std::max(2, static_cast<int>(std::lround(kSampleRate / f)));
    std::vector<float> line(static_cast<size_t>(period));
    Noise noise(static_cast<uint32_t>(midi * 977.0f + start * 131.0f) + 1u);
    // A pre-softened burst makes a warmer string than white noise.
    float soft = 0.0f;
    for (float& sample : line) {
        soft += brightness * (noise.Next() - soft);
        sample = soft;
    }
    const int frames = static_cast<int>(1.8f * kSampleRate);
    size_t at = 0;
    float previous = 0.0f;
    for (int i = 0; i < frames; ++i) {
        const float current = line[at];
        // Averaging each sample with the previous one, scaled just under a half, loses a little
        // level and treble on every trip round the line, so the string decays and mellows.
        line[at] = 0.4985f * (current + previous);
        previous = current;
        at = (at + 1) % line.size();
        const float fadeOut = i > frames - 2000 ? static_cast<float>(frames - i) / 2000.0f : 1.0f;
        track.Add(start + static_cast<float>(i) / kSampleRate, current * volume * 0.8f * fadeOut, pan);
    }
}

void Bass(Track& track, float start, float length, float midi, float volume)
{
    const Envelope envelope{0.02f, 0.3f, 0.7f, 0.25f};
    const float f = NoteFrequency(midi);
    const float span = envelope.Span(length);
    for (float t = 0.0f; t < span; t += 1.0f / kSampleRate) {
        const float value = std::sin(kTwoPi * f * t) + 0.25f * std::sin(kTwoPi * 2.0f * f * t);
        track.Add(start + t, value * envelope.At(t, length) * volume * 0.45f, 0.0f);
    }
}

void Kick(Track& track, float start, float volume)
{
    float phase = 0.0f;
    for (float t = 0.0f; t < 0.35f; t += 1.0f / kSampleRate) {
        // The pitch falls from 120 Hz toward 50 Hz; phase is accumulated step by step because sin
        // of f times t would not follow a changing f.
        const float f = 50.0f + 70.0f * std::exp(-30.0f * t);
        phase += kTwoPi * f / kSampleRate;
        const float value = std::sin(phase) * std::exp(-9.0f * t) * std::min(1.0f, t * 400.0f);
        track.Add(start + t, value * volume * 0.7f, 0.0f);
    }
}

void Shaker(Track& track, float start, float volume, Noise& noise, float pan)
{
    // High-passed noise with a soft swell and a quick fall.
    float previous = 0.0f;
    for (float t = 0.0f; t < 0.09f; t += 1.0f / kSampleRate) {
        const float white = noise.Next();
        const float high = white - previous;
        previous = white;
        const float shape = std::min(1.0f, t * 120.0f) * std::exp(-45.0f * t);
        track.Add(start + t, high * shape * volume * 0.12f, pan);
    }
}

void Tick(Track& track, float start, float volume, float pan, float pitch)
{
    for (float t = 0.0f; t < 0.08f; t += 1.0f / kSampleRate) {
        const float value = std::sin(kTwoPi * pitch * t) * std::exp(-70.0f * t) +
                            0.4f * std::sin(kTwoPi * pitch * 2.76f * t) * std::exp(-110.0f * t);
        track.Add(start + t, value * volume * 0.35f, pan);
    }
}
