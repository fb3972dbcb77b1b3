#pragma once
#include <map>

// Music and effects as streamed OpenAL sources. A negative source id means the sound
// could not be opened and is ignored.
class SoundManager {
public:
    // Gain state of one looping source.
    struct Fade {
        float target;  // where a running fade stops
        float rate;    // gain per second; 0: no fade
        float gain;    // the gain the source is given every frame
    };

    // (Re)starts a stream, from its first sample when rewind is set.
    void Restart(int source, bool rewind);
    // Sets a source's gain at once; a running fade goes on from it.
    void SetGain(int source, float gain);
    // Fades a looping source's gain towards the target at rate gain per second.
    void SetFade(int source, float target, float rate);

    // Per source id; an entry is made by the first gain or fade given to it.
    std::map<unsigned, Fade> fades;
    // How often each source was started. No stream is played yet; the count is what
    // the game's music logic can be held against until then.
    std::map<unsigned, int> restarts;
};

extern SoundManager gSoundManager;
