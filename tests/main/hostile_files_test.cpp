// The built game with something hostile in place of each file it reads at start-up.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "audio/sound_manager.h"
#include "game/block_state_file.h"
#include "harness/hostile_sounds.h"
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

// Sound files made to hang, crash or stall the decoder, each in turn the level's music,
// which starts with the game: each is refused with its line or plays, and the game plays
// on to the script's close and its exit save.
TEST_F(HostileFilesTest, AHostileSoundAsTheMusicLeavesTheGameToPlayOn)
{
    const fs::path music = folder.root / "assets" / "sounds" / "PSM_Ambient_v1.ogg";
    OwnFolder(music.parent_path());
    const std::string name = "..\\assets\\sounds\\PSM_Ambient_v1.ogg";
    // One of each way: a hang, a packet that grows for ever, stalls of empty packets, of
    // packets decoded and trimmed away and of decoders to build; the sound tests play
    // every hostile file through the same path.
    const struct {
        const char* kind;
        std::string bytes;
        std::string line;  // empty: it plays, and no line names it
    } sounds[] = {
        {"a codebook of values in no dimensions", testsound::ZeroDimensionLatticeBook(),
         "Could not open Ogg file: " + name + ": holds a Vorbis codebook of values in no dimensions."},
        {"a last packet that never ends", testsound::UnendingPacket(4 << 20),
         "Ogg file " + name + " ends early: it holds an Ogg packet that would take its decoder past 4194304 bytes."},
        {"a tail of empty packets", testsound::EmptyPackets(4 << 20), ""},
        {"links of floor 0 trimmed to nothing", testsound::Floor0Chain(640 << 10), ""},
        {"links of decoders to build", testsound::BuildChain(64 << 10), ""},
    };
    for (const auto& sound : sounds) {
        SCOPED_TRACE(sound.kind);
        fs::remove(music);
        std::ofstream(music, std::ios::binary) << sound.bytes;
        fs::remove(folder.bin / "debugLog.txt");
        EXPECT_EQ(Play("frames\n20 keydown Escape\n21 keyup Escape\n120 close\n").blocks.size(), 60u);
        const std::string log = ReadFile(folder.bin / "debugLog.txt");
        if (sound.line.empty())
            EXPECT_EQ(log.find("PSM_Ambient_v1.ogg"), std::string::npos) << log;
        else
            EXPECT_TRUE(FileHasLine(folder.bin / "debugLog.txt", sound.line)) << log;
    }
}

// What can stand where the game writes: its log, and the temporary files of its saves,
// under the name the saves once used ("<file>.part") and under one they may make now.
struct Planted {
    const char* kind;
    // Puts it at the path; the outside file is what a link points to.
    std::function<void(const fs::path& path, const fs::path& outside)> make;
    // Still as it was made.
    std::function<bool(const fs::path& path, const fs::path& outside)> kept;
};

const Planted kPlanted[] = {
    {"a pipe without a reader",
     [](const fs::path& path, const fs::path&) { EXPECT_EQ(mkfifo(path.c_str(), 0600), 0); },
     [](const fs::path& path, const fs::path&) { return fs::is_fifo(path); }},
    {"a link out of the folder",
     [](const fs::path& path, const fs::path& outside) { fs::create_symlink(outside, path); },
     [](const fs::path& path, const fs::path& outside) {
         return fs::is_symlink(path) && fs::read_symlink(path) == outside;
     }},
    {"a folder",
     [](const fs::path& path, const fs::path&) {
         fs::create_directory(path);
         std::ofstream(path / "inside") << "kept";
     },
     [](const fs::path& path, const fs::path&) { return ReadFile(path / "inside") == "kept"; }},
    {"a socket",
     [](const fs::path& path, const fs::path&) {
         const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address = {};
         address.sun_family = AF_UNIX;
         path.string().copy(address.sun_path, sizeof address.sun_path - 1);
         EXPECT_EQ(bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
         close(socket);
     },
     [](const fs::path& path, const fs::path&) { return fs::is_socket(path); }},
};

// Everything the game writes in one run: the level's scene at the start, "Save Blocks"
// in the level, then the sandbox from the pause menu and its "Save Blocks", and the exit
// save of the sandbox's map.
constexpr const char* kSaveEverything =
    "frames\n0 keydown Escape\n1 keyup Escape\n16 keydown F2\n17 keyup F2\n"
    "20 move 354 221\n21 ldown 354 221\n22 lup 354 221\n24 move 342 642\n25 ldown 342 642\n26 lup 342 642\n"
    "30 keydown F2\n31 keyup F2\n46 keydown Escape\n47 keyup Escape\n"
    "62 move 512 342\n63 ldown 512 342\n64 lup 512 342\n74 keydown Escape\n75 keyup Escape\n"
    "92 keydown F2\n93 keyup F2\n96 move 354 221\n97 ldown 354 221\n98 lup 354 221\n"
    "100 move 342 642\n101 ldown 342 642\n102 lup 342 642\n118 close\n";

// The log and each save's temporary file are in turn a pipe, a link out of the folder, a
// folder and a socket, all at once in each of four runs. None holds the game up; none is
// followed, written or removed; the log's refusal is said on stderr with its reason, and
// every save lands whole.
TEST_F(HostileFilesTest, WhereTheGameWritesNothingIsFollowedOrWaitedOnAndEverySaveLands)
{
    const fs::path outside = folder.root / "outside.txt";
    errorFile = folder.root / "stderr.txt";
    std::vector<fs::path> paths{folder.bin / "debugLog.txt"};
    for (const char* saved : {"gamestate.db", "GameState.pzl", "Sandbox.pzl", "SceneState11.pzl"}) {
        for (const char* end : {".part", ".Stale0.part"})
            paths.push_back(folder.blockStates / (std::string(saved) + end));
    }
    constexpr size_t kinds = std::size(kPlanted);
    for (size_t run = 0; run < kinds; ++run) {
        for (const auto& entry : fs::directory_iterator(folder.blockStates))
            fs::remove_all(entry.path());
        std::ofstream(outside) << "not the game's\n";
        for (size_t p = 0; p < paths.size(); ++p) {
            fs::remove_all(paths[p]);
            kPlanted[(p + run) % kinds].make(paths[p], outside);
        }

        EXPECT_EQ(Play(kSaveEverything).blocks.size(), 1u) << "run " << run;

        EXPECT_TRUE(FileHasLine(errorFile, "Pip the Sky Mender runs without its log: debugLog.txt is not a regular file"))
            << ReadFile(errorFile);
        EXPECT_EQ(ReadFile(outside), "not the game's\n");
        for (size_t p = 0; p < paths.size(); ++p) {
            const Planted& planted = kPlanted[(p + run) % kinds];
            SCOPED_TRACE(paths[p].filename().string() + " as " + planted.kind + ", run " + std::to_string(run));
            EXPECT_TRUE(planted.kept(paths[p], outside));
        }
        BlockStateFile level;
        std::string error;
        EXPECT_TRUE(ParseBlockStateFile(ReadFile(folder.blockStates / "GameState.pzl"), level, error)) << error;
        EXPECT_EQ(level.blocks.size(), 61u);
        EXPECT_EQ(ReadFile(folder.blockStates / "Sandbox.pzl"), ReadFile(folder.blockStates / "gamestate.db"));
        SceneLayers scene;
        EXPECT_TRUE(ReadSceneLayers(ReadFile(folder.blockStates / "SceneState11.pzl"), scene, error)) << error;
    }
}

// The exit save comes after the window is gone, so where it fails, stderr says why.
TEST_F(HostileFilesTest, AnExitSaveThatFailsSaysWhyOnStderr)
{
    errorFile = folder.root / "stderr.txt";
    const fs::path saved = folder.blockStates / "gamestate.db";
    fs::remove_all(saved);
    fs::create_directory(saved);
    std::ofstream(scriptPath) << "frames\n10 close\n";

    GameProcess game("SkyMender-1024x768-windowed", folder.bin, {}, errorFile);
    game.SetDeadline(kShortRunDeadline);
    EXPECT_EQ(game.WaitForExit(), 0) << (game.Hung() ? "the game hung" : "it did not end cleanly");

    EXPECT_TRUE(FileHasLine(errorFile, "Could not save gamestate file: ../assets/blockstates/gamestate.db: Is a directory"))
        << ReadFile(errorFile);
    EXPECT_TRUE(fs::is_directory(saved));
}

}  // namespace
