// Writes every sound the game plays into the given sounds folder: three music loops,
// two jingles, three weld clicks and three split pops, all Ogg Vorbis.
#include <cstdio>
#include <filesystem>
#include <future>
#include <vector>
#include <string>

#include "ogg_writer.h"
#include "sounds.h"

namespace {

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
    const struct {
        const char* name;
        Track (*make)();
        bool stereo;
    } files[] = {
        {"PSM_Ambient_v1.ogg", AmbientLoop, true},
        {"PSM_Toy_v1.ogg", ToyLoop, true},
        {"PSM_Sandbox.ogg", SandboxLoop, true},
        {"PSM_Game_Over.ogg", GameOverJingle, true},
        {"PSM_Victory.ogg", VictoryJingle, true},
        {"attach1.ogg", [] { return AttachSound(0); }, false},
        {"attach2.ogg", [] { return AttachSound(1); }, false},
        {"attach3.ogg", [] { return AttachSound(2); }, false},
        {"detach1.ogg", [] { return DetachSound(0); }, false},
        {"detach2.ogg", [] { return DetachSound(1); }, false},
        {"detach3.ogg", [] { return DetachSound(2); }, false},
    };
    // One thread per file keeps the build's wait to the longest loop.
    std::vector<std::future<bool>> written;
    for (const auto& file : files) {
        written.push_back(std::async(std::launch::async, [&file, &sounds] {
            return Save(file.make(), sounds, file.name, file.stereo);
        }));
    }
    bool ok = true;
    for (std::future<bool>& result : written)
        ok = result.get() && ok;
    return ok ? 0 : 1;
}
