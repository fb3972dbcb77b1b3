#pragma once
// Test hook: the game's sound rendered into a wave file on the game's own clock. With the
// variable SKYMENDER_SOUND_FILE set, the sound manager opens OpenAL Soft's loopback
// device instead of the default one and, every main-loop pass, mixes the frame's delta
// of sound into the file (stereo 32-bit floats). Under a script in frames the clock runs
// a fixed 1/60 s a pass, so what is heard lines up with the passes on any machine under
// any load; a device that mixes by the wall clock drifts from them, and runs dry when a
// pass takes longer than the queued sound.
#include <AL/alc.h>

#include <cstdio>

class SoundRecording {
public:
    static constexpr int kRate = 44100;

    SoundRecording() = default;
    SoundRecording(const SoundRecording&) = delete;
    SoundRecording& operator=(const SoundRecording&) = delete;
    ~SoundRecording() { Close(); }

    // The file the variable names, or null when sound goes to the default device.
    static const char* RequestedFile();
    // Opens the loopback device and the file; null, and nothing open, when either fails.
    ALCdevice* Open(const char* path);
    // The context's attributes the loopback device mixes in.
    static const ALCint* Attributes();
    // Mixes dt seconds of sound (whole sample frames, the rest carried to the next call)
    // and appends them.
    void Render(float dt);
    // Completes the file's header; the device is the caller's to close.
    void Close();

    bool Active() const { return file != nullptr; }

private:
    std::FILE* file = nullptr;
    ALCdevice* device = nullptr;
    double owed = 0.0;  // sample frames due but not yet mixed
    long frames = 0;    // sample frames written
};
