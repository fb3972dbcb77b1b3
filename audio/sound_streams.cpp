// Opening Ogg Vorbis files as streams, decoding them into buffers and starting them.

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "app/log.h"
#include "audio/sound_manager.h"
#include "platform/paths.h"
#include "platform/regular_file.h"

namespace {

constexpr int kBytesPerSample = 2;  // 16-bit PCM
constexpr int kMaxChannels = 2;     // mono or stereo: what the buffers' formats hold

// Why a file cannot play, in words and by the name of libvorbis's error.
const char* OpenFailure(int result)
{
    switch (result) {
    case OV_ENOTVORBIS:
        return "not Vorbis data (OV_ENOTVORBIS)";
    case OV_EVERSION:
        return "a Vorbis version this decoder does not know (OV_EVERSION)";
    case OV_EBADHEADER:
        return "a damaged or missing Vorbis header (OV_EBADHEADER)";
    case OV_EFAULT:
        return "a fault inside the decoder (OV_EFAULT)";
    default:
        return "an error the decoder does not name";
    }
}

}  // namespace

SoundManager::StreamInfo* SoundManager::OpenStream(const char* path)
{
    FILE* file = nullptr;
    std::string reason;
    // A refusal comes with a reason, such as a file over kMaxFileBytes. Any other failure leaves
    // file null and is logged below without a reason.
    if (OpenRegularFile(HostPath(path), kMaxFileBytes, file, reason) == FileStatus::kRefused) {
        gLog.Print(Log::kFile, "Could not open Ogg file: %s: %s.", path, reason.c_str());
        return nullptr;
    }
    if (!file) {
        gLog.Print(Log::kFile, "Could not open Ogg file: %s.", path);
        return nullptr;
    }
    // The reader takes the file, and closes it with the stream.
    auto stream = std::make_unique<StreamInfo>();
    stream->path = path;
    // On every early return from here, the unique_ptr destroys the stream, and with it the reader
    // and its file.
    if (const int result = stream->file.Open(file); result == VorbisReader::kRefusedLink) {
        gLog.Print(Log::kFile, "Could not open Ogg file: %s: %s.", path, stream->file.Refusal().c_str());
        return nullptr;
    } else if (result < 0) {
        gLog.Print(Log::kFile, "Could not open Ogg stream.");
        gLog.Print(Log::kFile, "%s: %s.", path, OpenFailure(result));
        return nullptr;
    }
    stream->info = stream->file.Info();
    if (stream->info->channels > kMaxChannels) {
        gLog.Print(Log::kFile, "Could not play Ogg stream of %d channels: %s.", stream->info->channels, path);
        return nullptr;
    }
    // Mono gets 16-bit mono buffers and stereo gets 16-bit stereo, matching kBytesPerSample.
    stream->format = stream->info->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    // A device has only so many sources: past them no id comes back, and a stream kept
    // under none would take the place of another.
    alGetError();
    alGenBuffers(kBufferCount, stream->buffers);
    alGenSources(1, &stream->source);
    if (alGetError() != AL_NO_ERROR) {
        // Only the buffers need freeing here; the stream itself goes with the unique_ptr.
        alDeleteBuffers(kBufferCount, stream->buffers);
        gLog.Print(Log::kFile, "Could not play Ogg stream: %s: no OpenAL source left.", path);
        return nullptr;
    }
    const ALuint source = stream->source;
    // The source sits at the listener, at the origin, with no rolloff, so every stream plays at
    // its gain alone.
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    alSource3f(source, AL_DIRECTION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    StreamInfo* opened = stream.get();
    // Keyed by the source id, which is the number OpenLoop, OpenEffect, Restart and the gain calls
    // use.
    streams[source] = std::move(stream);
    return opened;
}

int SoundManager::OpenOnce(std::map<std::string, StreamInfo*>& opened, const char* path)
{
    if (!enabled)
        return -1;
    // Matched by the path string. A path that failed to open is never entered, so the next call
    // tries to open it again.
    const auto found = opened.find(path);
    if (found != opened.end())
        return static_cast<int>(found->second->source);
    StreamInfo* stream = OpenStream(path);
    if (!stream)
        return -1;
    opened[path] = stream;
    return static_cast<int>(stream->source);
}

int SoundManager::OpenLoop(const char* path)
{
    const int source = OpenOnce(loops, path);
    // A new loop waits at full gain, unfaded; one opened before keeps its fade.
    if (source >= 0)
        fades.try_emplace(static_cast<unsigned>(source), Fade{0.0f, 0.0f, 1.0f});
    return source;
}

int SoundManager::OpenEffect(const char* path)
{
    return OpenOnce(effects, path);
}

bool SoundManager::FillBuffer(StreamInfo& stream, ALuint buffer)
{
    // Whole sample frames only, so that no fill ends inside one.
    const int frameBytes = stream.info->channels * kBytesPerSample;
    // Rounded down to whole frames: for stereo, frameBytes is 4, so if kBufferBytes were 4099,
    // capacity would be 4096.
    const int capacity = kBufferBytes / frameBytes * frameBytes;
    char data[kBufferBytes];
    int total = 0;
    int errors = 0;
    while (total < capacity) {
        const long read = stream.file.Read(data + total, capacity - total);
        // Zero means the reader has nothing left to decode.
        if (read == 0)
            break;
        if (read > 0) {
            total += static_cast<int>(read);
            // A successful read resets the run of errors, so only kMaxReadErrors failures in a row
            // end the fill.
            errors = 0;
            continue;
        }
        if (read == VorbisReader::kOutOfWork) {
            std::memset(data + total, 0, static_cast<size_t>(capacity - total));
            total = capacity;
            break;
        }
        if (read == VorbisReader::kRefusedLink) {
            // Met again on every pass of a loop: said once.
            if (!std::exchange(stream.endLogged, true))
                gLog.Print(Log::kFile, "Ogg file %s ends early: it %s.", stream.path.c_str(),
                           stream.file.Refusal().c_str());
            continue;
        }
        // readErrors counts over the stream's whole life and caps its log lines; errors counts
        // only this fill's current run and caps the work.
        if (stream.readErrors++ < kMaxReadErrors)
            gLog.Print(Log::kFile, "sound error: %s", stream.path.c_str());
        if (++errors == kMaxReadErrors)
            break;
    }
    stream.file.Earn(total);
    // Nothing was decoded, so the buffer is left as it was; the caller can rewind the stream or
    // leave the buffer out of the queue.
    if (total == 0)
        return false;
    // OpenAL copies the data, so the stack array may go once the call returns.
    alBufferData(buffer, stream.format, data, total, static_cast<ALsizei>(stream.info->rate));
    return true;
}

void SoundManager::Restart(int source, bool rewind)
{
    if (source < 0)
        return;
    // Counted before the lookup, so starting an id that has no stream still shows in restarts.
    ++restarts[static_cast<unsigned>(source)];
    const auto found = streams.find(static_cast<unsigned>(source));
    if (found != streams.end())
        Play(*found->second, rewind);
}

void SoundManager::Play(StreamInfo& stream, bool rewind)
{
    if (rewind)
        stream.file.Rewind();
    // Stopping marks every queued buffer as processed, which lets the loop below unqueue them all.
    alSourceStop(stream.source);
    ALint queued = 0;
    alGetSourcei(stream.source, AL_BUFFERS_QUEUED, &queued);
    for (; queued > 0; --queued) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(stream.source, 1, &buffer);
    }
    // The buffers are filled in turn. Near the stream's end, fewer of them are queued, and a
    // stream with nothing left starts with none.
    for (const ALuint buffer : stream.buffers) {
        if (FillBuffer(stream, buffer))
            alSourceQueueBuffers(stream.source, 1, &buffer);
    }
    alSourcePlay(stream.source);
}
