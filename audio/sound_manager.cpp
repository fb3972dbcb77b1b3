/*
 * Owns the OpenAL device and context and drives every stream once per frame. Init opens the
 * default device or the recording's loopback device. Update refills played buffers, restarts loops
 * that ran dry and applies their fades, and Release undoes it all. A loop's gain lives in the
 * fades map and is reapplied every frame.
 */
#include "audio/sound_manager.h"

#include "app/timer.h"

namespace {

// One frame of a fade: it stops on its target, also when it ran the wrong way.
void StepFade(SoundManager::Fade& fade, float dt)
{
    if (fade.rate > 0.0f) {
        fade.gain += fade.rate * dt;
        if (fade.gain > fade.target) {
            fade.gain = fade.target;
            fade.rate = 0.0f;
        }
    }
    // Example: gain 1, target 0.2, rate -0.5 and dt 0.5 give 0.75; later steps reach 0.2, and
    // there the rate is set to 0.
    if (fade.rate < 0.0f) {
        fade.gain += fade.rate * dt;
        if (fade.gain < fade.target) {
            fade.gain = fade.target;
            fade.rate = 0.0f;
        }
    }
}

}  // namespace

bool SoundManager::Init()
{
    const char* recorded = SoundRecording::RequestedFile();
    device = recorded ? recording.Open(recorded) : alcOpenDevice(nullptr);
    if (!device)
        return false;
    // The loopback device mixes in the format the recording's header describes, so it gets those
    // attributes; the default device uses its own.
    context = alcCreateContext(device, recorded ? SoundRecording::Attributes() : nullptr);
    if (!context) {
        recording.Close();
        alcCloseDevice(device);
        device = nullptr;
        return false;
    }
    alcMakeContextCurrent(context);
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    enabled = true;
    return true;
}

void SoundManager::Release()
{
    // Loops and effects only point into streams, which owns each stream, so one pass over streams
    // frees every source and its buffers.
    for (auto& [source, stream] : streams) {
        alSourceStop(source);
        alDeleteSources(1, &stream->source);
        alDeleteBuffers(kBufferCount, stream->buffers);
        stream->file.Close();
    }
    loops.clear();
    effects.clear();
    streams.clear();
    fades.clear();
    recording.Close();
    if (context) {
        // The context stops being current before it is destroyed, and it is destroyed before its
        // device is closed. The pointers are nulled, so the destructor's second Release does
        // nothing more.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        context = nullptr;
    }
    if (device) {
        alcCloseDevice(device);
        device = nullptr;
    }
    enabled = false;
}

void SoundManager::SetGain(int source, float gain)
{
    if (source < 0)
        return;
    if (enabled)
        alSourcef(static_cast<ALuint>(source), AL_GAIN, gain);
    // Recorded even when sound is off; for a loop, this is the gain UpdateLoop applies every
    // frame.
    fades[static_cast<unsigned>(source)].gain = gain;
}

void SoundManager::SetFade(int source, float target, float rate)
{
    if (source < 0)
        return;
    // A source without an entry gets a value-initialised one, with gain 0.
    Fade& fade = fades[static_cast<unsigned>(source)];
    fade.rate = rate;
    fade.target = target;
}

void SoundManager::Update()
{
    const float dt = gTimer.GetDelta();
    for (auto& [path, stream] : loops)
        UpdateLoop(*stream, fades[stream->source], dt);
    for (auto& [path, stream] : effects)
        RefillProcessed(*stream, false);
    // Mixed after the refills, once this frame's buffers are queued.
    recording.Render(dt);
}

void SoundManager::UpdateLoop(StreamInfo& stream, Fade& fade, float dt)
{
    ALint state = AL_INITIAL;
    alGetSourcei(stream.source, AL_SOURCE_STATE, &state);
    // A loop that ran dry goes on from where its stream stands, or from the start when
    // nothing is left of it: music never falls silent for the rest of the run.
    if (state == AL_STOPPED)
        Play(stream, stream.file.AtEnd());
    StepFade(fade, dt);
    alSourcef(stream.source, AL_GAIN, fade.gain);
    RefillProcessed(stream, true);
}

void SoundManager::RefillProcessed(StreamInfo& stream, bool loop)
{
    ALint processed = 0;
    alGetSourcei(stream.source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(stream.source, 1, &buffer);
        bool filled = FillBuffer(stream, buffer);
        // An effect's stream is not rewound: its buffer stays unqueued, so the source runs out of
        // buffers and stops.
        if (!filled && loop) {
            stream.file.Rewind();
            filled = FillBuffer(stream, buffer);
        }
        if (filled)
            alSourceQueueBuffers(stream.source, 1, &buffer);
    }
}
