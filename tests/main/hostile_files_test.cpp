// The built game with something hostile in place of each file it reads at start-up.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "audio/sound_manager.h"
#include "game/block_state_file.h"
#include "platform/gfx/effect.h"
#include "platform/gfx/image.h"
#include "scene/scene_file.h"
#include "scripted_game.h"

namespace {

namespace fs = std::filesystem;

struct Target {
    const char* folder;  // under assets/
    const char* file;
    size_t maxBytes;
    const char* line;  // the log line that refuses it, up to its reason
    const char* lineEnd;
};

const Target kTargets[] = {
    {"blockstates", "GameState.pzl", BlockStateFile::kMaxFileBytes,
     "Could not load gamestate file: ../assets/blockstates/GameState.pzl: ", ""},
    {"blockstates", "SceneState11.pzl", SceneFileReader::kMaxFileBytes,
     "Could not load gamestate file: ../assets/blockstates/SceneState11.pzl: ", ""},
    {"shaders", "post.fx", GfxEffect::kMaxFileBytes, "Effect error: ../assets/shaders/post.fx: ", ""},
    {"shaders", "sprite.fx", GfxEffect::kMaxFileBytes, "Effect error: ../assets/shaders/sprite.fx: ", ""},
    {"images", "HeroTex.png", kMaxPngFileBytes, "Texture error: ../assets/images/HeroTex.png: ", ""},
    {"sounds", "PSM_Ambient_v1.ogg", SoundManager::kMaxFileBytes,
     "Could not open Ogg file: ..\\assets\\sounds\\PSM_Ambient_v1.ogg: ", "."},
};

struct Hostile {
    const char* kind;
    // Puts it at the path; the reason the game must give.
    std::function<std::string(const fs::path& path, size_t maxBytes)> make;
    // Still as it was made: the game neither wrote over it nor removed it.
    std::function<bool(const fs::path& path, size_t maxBytes)> kept;
};

const Hostile kHostiles[] = {
    {"a pipe without a writer",
     [](const fs::path& path, size_t) {
         EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
         return std::string("is not a regular file");
     },
     [](const fs::path& path, size_t) { return fs::is_fifo(path); }},
    {"an endless device",
     [](const fs::path& path, size_t) {
         fs::create_symlink("/dev/zero", path);
         return std::string("is not a regular file");
     },
     [](const fs::path& path, size_t) { return fs::is_symlink(path) && fs::read_symlink(path) == "/dev/zero"; }},
    {"a folder",
     [](const fs::path& path, size_t) {
         fs::create_directory(path);
         return std::string("is not a regular file");
     },
     [](const fs::path& path, size_t) { return fs::is_directory(path) && fs::is_empty(path); }},
    {"a file over the size",
     [](const fs::path& path, size_t maxBytes) {
         std::ofstream{path};
         EXPECT_EQ(truncate(path.c_str(), static_cast<off_t>(maxBytes + 1)), 0);  // sparse: it takes no room
         return "is larger than " + std::to_string(maxBytes) + " bytes";
     },
     [](const fs::path& path, size_t maxBytes) {
         return fs::is_regular_file(path) && fs::file_size(path) == maxBytes + 1;
     }},
};

class HostileFilesTest : public ScriptedGameTest {
protected:
    // The game folder's assets link to the build's whole folders; this one becomes a
    // folder of its own whose files link to the build's, so that one can be replaced.
    void OwnFolder(const fs::path& folder)
    {
        if (!fs::is_symlink(folder))
            return;
        const fs::path shared = fs::read_symlink(folder);
        fs::remove(folder);
        fs::create_directory(folder);
        for (const auto& entry : fs::directory_iterator(shared))
            fs::create_symlink(entry.path(), folder / entry.path().filename());
    }
};

// Each file the game reads at its start is in turn a pipe, an endless device, a folder
// and a file over its kind's size, all six files at once in each of four runs. Each is
// refused at once with its reason, left as it was, and the game plays on to the
// script's close and its exit save.
TEST_F(HostileFilesTest, EachIsRefusedWithItsReasonAndTheGamePlaysOn)
{
    constexpr size_t kinds = std::size(kHostiles);
    for (size_t run = 0; run < kinds; ++run) {
        std::vector<std::string> lines;
        for (size_t t = 0; t < std::size(kTargets); ++t) {
            const Target& target = kTargets[t];
            const fs::path path = folder.root / "assets" / target.folder / target.file;
            OwnFolder(path.parent_path());
            fs::remove_all(path);
            const std::string reason = kHostiles[(t + run) % kinds].make(path, target.maxBytes);
            lines.push_back(target.line + reason + target.lineEnd);
        }
        fs::remove(folder.bin / "debugLog.txt");

        EXPECT_EQ(Play("frames\n60 close\n").blocks.size(), 60u) << "run " << run;

        for (size_t t = 0; t < std::size(kTargets); ++t) {
            const Target& target = kTargets[t];
            const Hostile& hostile = kHostiles[(t + run) % kinds];
            SCOPED_TRACE(std::string(target.file) + " as " + hostile.kind);
            EXPECT_TRUE(FileHasLine(folder.bin / "debugLog.txt", lines[t]));
            EXPECT_TRUE(hostile.kept(folder.root / "assets" / target.folder / target.file, target.maxBytes));
        }
    }
}

}  // namespace
