// The weld clicks and the split pops: short, soft-edged and each with its own colour.
#include <cmath>

#include "sounds.h"

namespace {

constexpr float kTwoPi = 6.28318530718f;

// A sine whose pitch glides exponentially from one frequency to another, under a
// quick attack and an exponential fall.
void Glide(Track& track, float start, float seconds, float from, float to, float decay, float volume)
{
    float phase = 0.0f;
    for (float t = 0.0f; t < seconds; t += 1.0f / kSampleRate) {
        const float f = from * std::pow(to / from, t / seconds);
        phase += kTwoPi * f / kSampleRate;
        const float edge = std::min(1.0f, t * 600.0f) * std::min(1.0f, (seconds - t) * 200.0f);
        track.Add(start + t, std::sin(phase) * std::exp(-decay * t) * edge * volume, 0.0f);
    }
}

// A puff of low-passed noise.
void Puff(Track& track, float start, float seconds, float cutoff, float volume, uint32_t seed)
{
    Noise noise(seed);
    const float k = 1.0f - std::exp(-kTwoPi * cutoff / kSampleRate);
    float state = 0.0f;
    for (float t = 0.0f; t < seconds; t += 1.0f / kSampleRate) {
        state += k * (noise.Next() - state);
        const float shape = std::min(1.0f, t * 300.0f) * std::exp(-30.0f * t);
        track.Add(start + t, state * shape * volume, 0.0f);
    }
}

}  // namespace

Track AttachSound(int which)
{
    Track track(0.6f);
    switch (which) {
    case 0:
        // A wooden snap: two quick knocks rising a fifth.
        Mallet(track, 0.0f, 88.0f, 0.8f, 0.0f);
        Mallet(track, 0.045f, 95.0f, 0.7f, 0.0f);
        Tick(track, 0.0f, 0.6f, 0.0f, 2400.0f);
        break;
    case 1:
        // A small metal clink that rings a moment.
        Bell(track, 0.0f, 86.0f, 0.7f, 0.0f);
        Tick(track, 0.0f, 0.5f, 0.0f, 2600.0f);
        break;
    default:
        // A low clunk with a latch's click on top.
        Glide(track, 0.0f, 0.18f, 220.0f, 110.0f, 22.0f, 0.8f);
        Tick(track, 0.012f, 0.8f, 0.0f, 1800.0f);
        break;
    }
    track.Soften(7000.0f);
    track.FadeOut(0.05f);
    track.Normalise(0.8f);
    return track;
}

Track DetachSound(int which)
{
    Track track(0.5f);
    switch (which) {
    case 0:
        // A bubble: a quick upward blip.
        Glide(track, 0.0f, 0.09f, 320.0f, 1300.0f, 18.0f, 0.8f);
        break;
    case 1:
        // A cork: a soft puff with a falling bloop.
        Puff(track, 0.0f, 0.08f, 2500.0f, 0.7f, 7);
        Glide(track, 0.01f, 0.14f, 900.0f, 260.0f, 14.0f, 0.7f);
        break;
    default:
        // A rubber band let go: a wobbling twang that slides down.
        Glide(track, 0.0f, 0.22f, 620.0f, 380.0f, 12.0f, 0.6f);
        Glide(track, 0.0f, 0.22f, 930.0f, 570.0f, 16.0f, 0.3f);
        Puff(track, 0.0f, 0.04f, 5000.0f, 0.3f, 13);
        break;
    }
    track.FadeOut(0.05f);
    track.Normalise(0.8f);
    return track;
}
