#pragma once
// A small additive and plucked-string synthesiser for the stand-in music and effects:
// notes are mixed into a stereo track at their start time, each with its own envelope.
#include <cstdint>
#include <vector>

constexpr int kSampleRate = 44100;

// Frequency of a MIDI note number (69 = A 440 Hz).
float NoteFrequency(float midi);

// Attack, decay to the sustain level, and release after the note's length (seconds).
struct Envelope {
    float attack;
    float decay;
    float sustain;
    float release;
    // The level at t seconds into a note that is held for length seconds.
    float At(float t, float length) const;
    float Span(float length) const { return length + release; }
};

// A stereo track of float samples; pan -1 is left, 1 right.
class Track {
public:
    explicit Track(float seconds);

    float Seconds() const { return static_cast<float>(frames) / kSampleRate; }
    // Adds one sample of sound at t seconds; nothing outside the track.
    void Add(float t, float value, float pan);
    // Folds everything past loopSeconds back onto the start and cuts the track there,
    // so that notes ringing over the end sound again at the start of the next pass.
    void WrapAround(float loopSeconds);
    // Scales the track so that its loudest sample stands at peak.
    void Normalise(float peak);
    // Fades the last seconds of the track out, so that a sound cut short ends softly.
    void FadeOut(float seconds);
    // A gentle low-pass (one pole at cutoff Hz) over the whole track.
    void Soften(float cutoff);
    // A short stereo echo: delayed copies with feedback, crossing sides.
    void Echo(float delay, float feedback, float mix);
    // The samples, left channel then right.
    const std::vector<std::vector<float>>& Channels() const { return channels; }

private:
    int frames;
    std::vector<std::vector<float>> channels;
};

// The project's fixed noise source (the same sounds on every build).
class Noise {
public:
    explicit Noise(uint32_t seed) : state(seed) {}
    float Next();  // -1 to 1

private:
    uint32_t state;
};

// Instruments: each adds one note of midi pitch at start seconds for length seconds.
// A soft pad of detuned, slowly breathing partials.
void Pad(Track& track, float start, float length, float midi, float volume, float pan);
// A wooden mallet (marimba-like): a few inharmonic partials with quick decays.
void Mallet(Track& track, float start, float midi, float volume, float pan);
// A music-box bell: a bright two-operator FM tone with a long ring.
void Bell(Track& track, float start, float midi, float volume, float pan);
// A plucked string (Karplus-Strong), warm and short.
void Pluck(Track& track, float start, float midi, float volume, float pan, float brightness);
// A round bass: sine with a touch of its octave, soft attack.
void Bass(Track& track, float start, float length, float midi, float volume);
// Soft percussion: a padded kick, a brushed shaker, a wooden rim tick.
void Kick(Track& track, float start, float volume);
void Shaker(Track& track, float start, float volume, Noise& noise, float pan);
void Tick(Track& track, float start, float volume, float pan, float pitch);
