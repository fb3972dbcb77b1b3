// Writes every sound file the game opens into the given sounds folder: three music
// loops, two jingles, three weld clicks and three split pops, all Ogg Vorbis.
#include <cstdio>
#include <filesystem>
#include <future>
#include <vector>
#include <string>

#include "game/sound_files.h"
#include "ogg_writer.h"
#include "sounds.h"

namespace {

// What goes into the file.
Track Compose(const SoundFile& file)
{
    switch (file.piece) {
    case SoundFile::kAmbientLoop:
        return AmbientLoop();
    case SoundFile::kToyLoop:
        return ToyLoop();
    case SoundFile::kSandboxLoop:
        return SandboxLoop();
    case SoundFile::kGameOverJingle:
        return GameOverJingle();
    case SoundFile::kVictoryJingle:
        return VictoryJingle();
    case SoundFile::kAttachSound:
        return AttachSound(file.variant);
    case SoundFile::kDetachSound:
        return DetachSound(file.variant);
    }
    return Track(0.0f);  // not reached: the compiler sees that every piece has its case
}

// Music in stereo; the short effects in mono, as the game plays them from one point.
bool Save(const Track& track, const std::string& folder, const char* name, bool stereo)
{
    std::string error;
    const auto& channels = track.Channels();
    const std::vector<std::vector<float>> written = stereo ? channels : std::vector<std::vector<float>>{channels[0]};
    if (WriteOgg(folder + "/" + name, kSampleRate, written, stereo ? 0.4f : 0.5f, &error))
        return true;
    std::fprintf(stderr, "make_sounds: %s/%s: %s\n", folder.c_str(), name, error.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sounds SOUNDS_FOLDER\n");
        return 2;
    }
    const std::string sounds = argv[1];
    std::error_code error;
    std::filesystem::create_directories(sounds, error);
    // One thread per file keeps the build's wait to the longest loop.
    std::vector<std::future<bool>> written;
    for (const SoundFile& file : kSoundFiles) {
        written.push_back(std::async(std::launch::async, [&file, &sounds] {
            return Save(Compose(file), sounds, file.name, file.stereo);
        }));
    }
    bool ok = true;
    for (std::future<bool>& result : written)
        ok = result.get() && ok;
    return ok ? 0 : 1;
}
