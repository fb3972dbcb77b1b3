#pragma once
// What the Ogg fuzzer does with a sound file, shared with the test that replays its
// corpus.
#include <AL/al.h>

#include <string>

#include "audio/sound_manager.h"

namespace soundfuzz {

struct Outcome {
    bool loaded = false;
    std::string fault;  // what went wrong that never should; empty if nothing did
};

// Opens the file as the game opens its music and its effects and starts both; decodes
// the whole stream as the buffers of its effect, starts both over from the first sample
// as a loop does at its end, decodes the whole stream again and runs a main-loop pass.
// A file either plays both ways or is refused both ways and leaves no stream behind;
// nothing leaves an OpenAL error behind. The manager is on (Init) and keeps the streams.
inline Outcome PlayBothWays(SoundManager& sound, const std::string& path)
{
    Outcome outcome;
    const size_t streams = sound.streams.size();
    const int loop = sound.OpenLoop(path.c_str());
    const int effect = sound.OpenEffect(path.c_str());
    outcome.loaded = loop >= 0;
    if ((loop >= 0) != (effect >= 0))
        outcome.fault = "opened as one kind of sound and not the other";
    else if (loop < 0 && sound.streams.size() != streams)
        outcome.fault = "a refused file left a stream";
    if (!outcome.loaded)
        return outcome;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    SoundManager::StreamInfo& stream = *sound.streams.at(static_cast<unsigned>(effect));
    for (const bool rewind : {false, true}) {
        sound.Restart(loop, rewind);
        sound.Restart(effect, rewind);
        while (sound.FillBuffer(stream, buffer)) {
        }
    }
    alDeleteBuffers(1, &buffer);
    sound.Update();
    if (const ALenum error = alGetError(); error != AL_NO_ERROR)
        outcome.fault = "OpenAL error " + std::to_string(error) + " left behind";
    return outcome;
}

}  // namespace soundfuzz
