// The three music loops and the two jingles.
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "sounds.h"

namespace {

// A chord as MIDI notes, lowest first; its root names the bass.
struct Chord {
    int root;
    std::vector<int> notes;
};

// Notes of a major scale from a tonic, over several octaves.
std::vector<int> MajorScale(int tonic)
{
    static const int kSteps[] = {0, 2, 4, 5, 7, 9, 11};
    std::vector<int> scale;
    for (int octave = -2; octave <= 3; ++octave) {
        for (const int step : kSteps)
            scale.push_back(tonic + 12 * octave + step);
    }
    return scale;
}

int NearestIndex(const std::vector<int>& scale, int note)
{
    int best = 0;
    for (int i = 1; i < static_cast<int>(scale.size()); ++i) {
        if (std::abs(scale[static_cast<std::size_t>(i)] - note) < std::abs(scale[static_cast<std::size_t>(best)] - note))
            best = i;
    }
    return best;
}

// Whether the note belongs to the chord in any octave.
bool InChord(const Chord& chord, int note)
{
    for (const int n : chord.notes) {
        if ((note - n) % 12 == 0)
            return true;
    }
    return false;
}

// One note of a melody: when in the bar (beats), how long (beats), and a step hint.
struct Step {
    float beat;
    float length;
    int move;  // scale steps from the previous note; on a chord tone when 0
};

// A melody that walks the scale, landing on the chord's tones on the strong beats.
struct Melody {
    std::vector<int> scale;
    int at;  // index into scale

    int Next(const Chord& chord, int move, int low, int high)
    {
        at += move;
        if (move == 0 || scale[static_cast<std::size_t>(at)] < low || scale[static_cast<std::size_t>(at)] > high) {
            // To the nearest chord tone within range.
            const int here = scale[static_cast<std::size_t>(at)];
            int best = -1;
            for (int i = 0; i < static_cast<int>(scale.size()); ++i) {
                const int note = scale[static_cast<std::size_t>(i)];
                if (note < low || note > high || !InChord(chord, note))
                    continue;
                if (best < 0 || std::abs(note - here) < std::abs(scale[static_cast<std::size_t>(best)] - here))
                    best = i;
            }
            at = best;
        }
        return scale[static_cast<std::size_t>(at)];
    }
};

}  // namespace

Track AmbientLoop()
{
    // Calm and warm: pads, a wooden mallet tune, a round bass and a brushed shaker.
    const float beat = 60.0f / 80.0f;
    const float bar = 4.0f * beat;
    const std::vector<Chord> chords = {
        {48, {60, 64, 67, 71}}, {45, {57, 60, 64, 67}}, {41, {57, 60, 65, 69}}, {43, {59, 62, 67, 69}},
        {48, {60, 64, 67, 74}}, {40, {59, 64, 67, 71}}, {41, {60, 65, 69, 72}}, {43, {59, 62, 65, 67}},
        {45, {60, 64, 69, 71}}, {41, {57, 60, 65, 67}}, {48, {60, 64, 67, 72}}, {43, {59, 62, 67, 71}},
    };
    const std::vector<std::vector<Step>> rhythms = {
        {{0, 1.5f, 0}, {1.5f, 0.5f, 1}, {2, 1.5f, 0}, {3.5f, 0.5f, -1}},
        {{0, 1, 0}, {1, 1, -1}, {2, 2, 0}},
        {{0.5f, 1, 0}, {1.5f, 0.5f, 1}, {2, 1, 1}, {3, 1, 0}},
        {{0, 3, 0}, {3, 0.5f, 1}, {3.5f, 0.5f, 1}},
    };
    const float loop = bar * static_cast<float>(chords.size());
    Track track(loop + 4.0f);
    Noise noise(11);
    Melody melody{MajorScale(60), NearestIndex(MajorScale(60), 72)};
    for (std::size_t b = 0; b < chords.size(); ++b) {
        const float start = bar * static_cast<float>(b);
        const Chord& chord = chords[b];
        for (std::size_t n = 0; n < chord.notes.size(); ++n)
            Pad(track, start, bar, static_cast<float>(chord.notes[n]), 0.5f, -0.5f + 0.33f * static_cast<float>(n));
        Bass(track, start, 1.8f * beat, static_cast<float>(chord.root), 0.9f);
        Bass(track, start + 2.5f * beat, 1.2f * beat, static_cast<float>(chord.root + 7), 0.6f);
        // The tune rests every fourth bar, so the pads breathe.
        if (b % 4 != 3) {
            for (const Step& step : rhythms[(b * 3 + b / 4) % rhythms.size()]) {
                const int note = melody.Next(chord, step.move, 67, 84);
                Mallet(track, start + step.beat * beat, static_cast<float>(note), 0.55f, 0.2f);
            }
        }
        for (int eighth = 0; eighth < 8; ++eighth) {
            const float accent = eighth % 2 == 1 ? 1.0f : 0.45f;
            Shaker(track, start + static_cast<float>(eighth) * beat * 0.5f, accent, noise, 0.4f);
        }
        Kick(track, start, 0.35f);
    }
    track.Echo(beat * 0.75f, 0.35f, 0.4f);
    track.Soften(7000.0f);
    track.WrapAround(loop);
    track.Normalise(0.7f);
    return track;
}

Track ToyLoop()
{
    // Weightless: a music box over slow pads in three-four time, with a wide echo.
    const float beat = 60.0f / 96.0f;
    const float bar = 3.0f * beat;
    const std::vector<Chord> chords = {
        {53, {65, 69, 72, 76}}, {55, {67, 71, 74, 77}}, {52, {64, 67, 71, 74}}, {57, {64, 69, 72, 76}},
        {50, {62, 65, 69, 72}}, {55, {62, 67, 71, 74}}, {53, {65, 69, 72, 76}}, {48, {64, 67, 72, 74}},
    };
    const int passes = 2;
    const float loop = bar * static_cast<float>(chords.size() * passes);
    Track track(loop + 4.0f);
    // An arpeggio per bar, up and back; the second pass climbs an octave higher.
    const int order[] = {0, 1, 2, 3, 2, 1};
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t b = 0; b < chords.size(); ++b) {
            const float start = bar * static_cast<float>(b + chords.size() * static_cast<std::size_t>(pass));
            const Chord& chord = chords[b];
            for (std::size_t n = 0; n < 3; ++n)
                Pad(track, start, bar, static_cast<float>(chord.notes[n] - 12), 0.35f,
                    -0.4f + 0.4f * static_cast<float>(n));
            Bass(track, start, 2.0f * beat, static_cast<float>(chord.root - 12), 0.5f);
            for (int i = 0; i < 6; ++i) {
                const int note = chord.notes[static_cast<std::size_t>(order[i])] + 12 * pass;
                const float pan = -0.6f + 0.24f * static_cast<float>(i);
                Bell(track, start + static_cast<float>(i) * beat * 0.5f, static_cast<float>(note), 0.5f, pan);
            }
        }
    }
    track.Echo(beat * 1.5f, 0.45f, 0.5f);
    track.Soften(8000.0f);
    track.WrapAround(loop);
    track.Normalise(0.65f);
    return track;
}

Track SandboxLoop()
{
    // Playful: plucked arpeggios, a bouncing bass, a soft kick, shaker and wooden ticks.
    const float beat = 60.0f / 112.0f;
    const float bar = 4.0f * beat;
    const std::vector<Chord> chords = {
        {43, {55, 59, 62, 67}}, {38, {54, 57, 62, 66}}, {40, {55, 59, 64, 67}}, {36, {55, 60, 64, 67}},
        {43, {55, 59, 62, 67}}, {38, {54, 57, 62, 69}}, {36, {52, 55, 60, 64}}, {38, {54, 57, 60, 62}},
    };
    const int passes = 2;
    const float loop = bar * static_cast<float>(chords.size() * passes);
    Track track(loop + 3.0f);
    Noise noise(23);
    Melody melody{MajorScale(67), NearestIndex(MajorScale(67), 79)};
    const std::vector<Step> tune = {{0, 0.5f, 0}, {0.5f, 0.5f, 1}, {1, 1, 1}, {2.5f, 0.5f, -1}, {3, 1, 0}};
    const int arpeggio[] = {0, 1, 2, 3, 2, 1, 2, 1};
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t b = 0; b < chords.size(); ++b) {
            const float start = bar * static_cast<float>(b + chords.size() * static_cast<std::size_t>(pass));
            const Chord& chord = chords[b];
            for (int i = 0; i < 8; ++i) {
                const int note = chord.notes[static_cast<std::size_t>(arpeggio[i])];
                Pluck(track, start + static_cast<float>(i) * beat * 0.5f, static_cast<float>(note), 0.5f,
                      i % 2 == 0 ? -0.35f : 0.35f, 0.5f);
            }
            Bass(track, start, 0.9f * beat, static_cast<float>(chord.root), 0.8f);
            Bass(track, start + 1.5f * beat, 0.4f * beat, static_cast<float>(chord.root + 12), 0.5f);
            Bass(track, start + 2.0f * beat, 0.9f * beat, static_cast<float>(chord.root + 7), 0.7f);
            Kick(track, start, 0.6f);
            Kick(track, start + 2.0f * beat, 0.45f);
            Tick(track, start + beat, 0.5f, 0.25f, 1400.0f);
            Tick(track, start + 3.0f * beat, 0.5f, 0.25f, 1400.0f);
            for (int eighth = 0; eighth < 8; ++eighth)
                Shaker(track, start + static_cast<float>(eighth) * beat * 0.5f, eighth % 2 ? 0.8f : 0.4f, noise, -0.3f);
            // The tune joins on the second pass.
            if (pass == 1 && b % 2 == 0) {
                for (const Step& step : tune) {
                    const int note = melody.Next(chord, step.move, 74, 88);
                    Mallet(track, start + step.beat * beat, static_cast<float>(note), 0.45f, 0.0f);
                }
            }
        }
    }
    track.Echo(beat * 0.5f, 0.25f, 0.3f);
    track.Soften(9000.0f);
    track.WrapAround(loop);
    track.Normalise(0.7f);
    return track;
}

Track GameOverJingle()
{
    // A falling phrase that settles on a soft minor chord.
    const float beat = 0.22f;
    Track track(3.4f);
    const int phrase[] = {75, 74, 72, 67};
    for (int i = 0; i < 4; ++i)
        Mallet(track, 0.05f + beat * static_cast<float>(i), static_cast<float>(phrase[i]), 0.6f, 0.0f);
    for (const int note : {48, 55, 60, 63})
        Pad(track, 4.0f * beat, 1.0f, static_cast<float>(note), 0.6f, 0.0f);
    Bass(track, 4.0f * beat, 1.0f, 36.0f, 0.8f);
    track.Soften(6000.0f);
    track.FadeOut(0.3f);
    track.Normalise(0.7f);
    return track;
}

Track VictoryJingle()
{
    // A rising fanfare into a bright major chord with sparkles.
    const float beat = 0.16f;
    Track track(4.5f);
    const int rise[] = {60, 64, 67, 72, 76};
    for (int i = 0; i < 5; ++i) {
        Mallet(track, 0.05f + beat * static_cast<float>(i), static_cast<float>(rise[i]), 0.6f, 0.0f);
        Pluck(track, 0.05f + beat * static_cast<float>(i), static_cast<float>(rise[i] - 12), 0.4f, 0.0f, 0.6f);
    }
    const float chordAt = 0.05f + beat * 5.0f;
    for (const int note : {48, 60, 64, 67, 72})
        Pad(track, chordAt, 1.6f, static_cast<float>(note), 0.6f, 0.0f);
    Bass(track, chordAt, 1.6f, 36.0f, 0.8f);
    Kick(track, chordAt, 0.7f);
    const int sparkle[] = {84, 88, 91, 96, 91, 88};
    for (int i = 0; i < 6; ++i)
        Bell(track, chordAt + 0.1f + 0.12f * static_cast<float>(i), static_cast<float>(sparkle[i]), 0.35f,
             -0.5f + 0.2f * static_cast<float>(i));
    track.Echo(0.18f, 0.3f, 0.35f);
    track.FadeOut(0.3f);
    track.Normalise(0.75f);
    return track;
}
