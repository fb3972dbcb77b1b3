#pragma once
#include <AL/al.h>
#include <AL/alc.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "audio/sound_recording.h"
#include "audio/vorbis_reader.h"

// Music and effects as streamed OpenAL sources, decoded from Ogg Vorbis files a few
// buffers ahead of the mixer. Loops play for the rest of the run once started and are
// switched by gain and fades; effects play once per start. A negative source id means
// the sound could not be opened and is ignored.
class SoundManager {
public:
    static constexpr int kBufferCount = 8;
    static constexpr int kBufferBytes = VorbisReader::kFillBytes;
    // Damaged data can neither stall a frame nor flood the log: a fill stops after this
    // many decoding errors in a row, and a stream logs no more than this many.
    static constexpr int kMaxReadErrors = 8;
    // Sound files above this size are refused unopened: the longest shipped loop is
    // 824 KB, and half an hour of stereo music at 128 kbit/s is 29 MB.
    static constexpr size_t kMaxFileBytes = 32 << 20;

    // One open file with its decoder, its buffers and its one source.
    struct StreamInfo {
        VorbisReader file;
        const vorbis_info* info = nullptr;
        ALenum format = 0;
        ALuint buffers[kBufferCount] = {};
        ALuint source = 0;
        int readErrors = 0;  // decoding errors so far
        std::string path;    // for its log lines
        bool endLogged = false;
    };

    // Gain state of one looping source.
    struct Fade {
        float target;  // where a running fade stops
        float rate;    // gain per second; 0: no fade
        float gain;    // the gain the source is given every frame
    };

    SoundManager() = default;
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;
    ~SoundManager() { Release(); }

    // Opens the default device (or the recording's, see sound_recording.h) and a context;
    // false, and silence, without one.
    bool Init();
    // Opens a file as a looping or a one-shot stream (a path opened twice the same way
    // gives the same source); the source id, or -1 when sound is off or the file cannot
    // be played.
    int OpenLoop(const char* path);
    int OpenEffect(const char* path);
    // (Re)starts a stream, from its first sample when rewind is set.
    void Restart(int source, bool rewind);
    // Sets a source's gain at once; a running fade goes on from it.
    void SetGain(int source, float gain);
    // Fades a looping source's gain towards the target at rate gain per second.
    void SetFade(int source, float target, float rate);
    // Decodes up to one buffer's worth of the stream into the buffer; false when
    // nothing was left to decode. A stretch of the file whose decoding runs out of the
    // fill's work before the buffer is whole is made whole with silence.
    bool FillBuffer(StreamInfo& stream, ALuint buffer);
    // Once per main-loop pass: refills the played buffers, keeps the loops going and
    // steps their fades by the frame's delta; a recording mixes that delta of sound.
    void Update();
    // Closes every stream with its source and buffers, then the context and the device.
    void Release();

    std::map<std::string, StreamInfo*> loops;
    std::map<unsigned, std::unique_ptr<StreamInfo>> streams;  // owns every stream
    std::map<std::string, StreamInfo*> effects;
    // Per source id; every loop has one, other sources get one from a gain or fade.
    std::map<unsigned, Fade> fades;
    bool enabled = false;
    // How often the game started each source id, opened or not: the record the game's
    // music rules are held against.
    std::map<unsigned, int> restarts;

private:
    // Opens the file as a stream with its buffers and source, kept in `streams`; null
    // when it cannot play.
    StreamInfo* OpenStream(const char* path);
    // OpenLoop's and OpenEffect's work, with their map: the path's source there, else a
    // stream opened and entered under the path; -1 when sound is off or it cannot play.
    int OpenOnce(std::map<std::string, StreamInfo*>& opened, const char* path);
    // Stops the stream and queues it afresh, from the start or from where it stands.
    void Play(StreamInfo& stream, bool rewind);
    // A loop's refill and its fade step for one frame.
    void UpdateLoop(StreamInfo& stream, Fade& fade, float dt);
    // Refills the buffers the source has played; a loop's stream starts over at its end.
    void RefillProcessed(StreamInfo& stream, bool loop);

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    SoundRecording recording;
};

extern SoundManager gSoundManager;
