#pragma once

// Music and effects as streamed OpenAL sources. A negative source id means the sound
// could not be opened and is ignored.
class SoundManager {
public:
    // (Re)starts a stream, from its first sample when rewind is set.
    void Restart(int source, bool rewind);
    // Sets a source's gain at once.
    void SetGain(int source, float gain);
    // Fades a looping source's gain towards the target at rate gain per second.
    void SetFade(int source, float target, float rate);
};

extern SoundManager gSoundManager;
