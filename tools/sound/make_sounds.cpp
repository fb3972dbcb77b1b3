// Writes every sound the game plays into the given sounds folder: three music loops,
// two jingles, three weld clicks and three split pops, all Ogg Vorbis.
#include <cstdio>
#include <filesystem>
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
    bool ok = Save(AmbientLoop(), sounds, "PSM_Ambient_v1.ogg", true) &&
              Save(ToyLoop(), sounds, "PSM_Toy_v1.ogg", true) &&
              Save(SandboxLoop(), sounds, "PSM_Sandbox.ogg", true) &&
              Save(GameOverJingle(), sounds, "PSM_Game_Over.ogg", true) &&
              Save(VictoryJingle(), sounds, "PSM_Victory.ogg", true);
    for (int i = 0; ok && i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        ok = Save(AttachSound(i), sounds, ("attach" + n + ".ogg").c_str(), false) &&
             Save(DetachSound(i), sounds, ("detach" + n + ".ogg").c_str(), false);
    }
    return ok ? 0 : 1;
}
