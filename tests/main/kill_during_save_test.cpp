#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <thread>

#include "game/block_state_file.h"
#include "game_process.h"
#include "scene/scene_file.h"
#include "tests/support/block_state_texts.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPollMilliseconds = 100;
constexpr size_t kDefaultMapBlocks = 60;
// Kills for each file, kept short for CI; SKYMENDER_KILL_LOOP sets a longer run.
constexpr int kKillsByDefault = 3;

int KillCount()
{
    const char* count = std::getenv("SKYMENDER_KILL_LOOP");
    return count ? std::atoi(count) : kKillsByDefault;
}

bool IsTemporaryFileOf(const std::string& name, const std::string& file)
{
    const std::string end = ".part";
    return name.size() > file.size() + end.size() && name.compare(0, file.size() + 1, file + ".") == 0 &&
           name.compare(name.size() - end.size(), end.size(), end) == 0;
}

// Tells when a save of a file begins, as the game makes the temporary file of its new
// save ("<file>.XXXXXX.part").
class SaveWatch {
public:
    SaveWatch(const fs::path& folder, std::string file) : handle(inotify_init1(IN_CLOEXEC)), file(std::move(file))
    {
        inotify_add_watch(handle, folder.c_str(), IN_CREATE);
    }
    ~SaveWatch() { close(handle); }

    // Waits for the making while the condition holds; true once it came, even if the
    // condition ended meanwhile.
    bool Wait(const std::function<bool()>& whileTrue)
    {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const bool waiting = whileTrue();
            pollfd ready{handle, POLLIN, 0};
            if (poll(&ready, 1, waiting ? kPollMilliseconds : 0) > 0) {
                const ssize_t length = read(handle, buffer, sizeof buffer);
                for (ssize_t at = 0; at < length;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                    if (event->len > 0 && IsTemporaryFileOf(event->name, file))
                        return true;
                    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                }
            } else if (!waiting) {
                return false;
            }
        }
    }

private:
    int handle;
    std::string file;
};

// Every file the game writes, and the moment it writes it.
enum class Moment {
    kExit,     // the exit save, asked for with SIGTERM
    kMenu,     // a map to which a script (in frames) adds a block from the block menu and
               // saves it there once the menus have faded in and out
    kSceneKey,  // a scene key (F3) on a scene that is missing writes it from the layers on
                // screen, as the editor keeps what it made
};

struct SavedFile {
    const char* name;
    const char* file;
    Moment moment;
    const char* script;
};

// The level from the main menu, its block menu (F2), "Small Block", "Save Blocks".
constexpr const char* kSaveLevel =
    "frames\n0 keydown Escape\n1 keyup Escape\n16 keydown F2\n17 keyup F2\n"
    "20 move 354 221\n21 ldown 354 221\n22 lup 354 221\n24 move 342 642\n25 ldown 342 642\n26 lup 342 642\n"
    "44 close\n";
// "Start Sandbox Mode", its welcome message closed, its block menu, the same two buttons.
constexpr const char* kSaveSandbox =
    "frames\n2 move 512 342\n3 ldown 512 342\n4 lup 512 342\n12 keydown Escape\n13 keyup Escape\n"
    "30 keydown F2\n31 keyup F2\n34 move 354 221\n35 ldown 354 221\n36 lup 354 221\n"
    "38 move 342 642\n39 ldown 342 642\n40 lup 342 642\n56 close\n";
// The level from the main menu, F3.
constexpr const char* kSaveScene =
    "frames\n0 keydown Escape\n1 keyup Escape\n16 keydown F3\n17 keyup F3\n30 close\n";

const SavedFile kSavedFiles[] = {
    {"ExitSave", "gamestate.db", Moment::kExit, nullptr},
    {"LevelMap", "GameState.pzl", Moment::kMenu, kSaveLevel},
    {"SandboxMap", "Sandbox.pzl", Moment::kMenu, kSaveSandbox},
    {"Scene", "SceneState3.pzl", Moment::kSceneKey, kSaveScene},
};

void PrintTo(const SavedFile& save, std::ostream* out)
{
    *out << save.file;
}

// The file's bytes; none when there is no file, which is not the same as an empty one.
std::optional<std::string> Contents(const fs::path& path)
{
    if (!fs::exists(path))
        return std::nullopt;
    return ReadFile(path);
}

size_t BlocksIn(const std::string& text)
{
    BlockStateFile map;
    std::string error;
    return ParseBlockStateFile(text, map, error) ? map.blocks.size() : 0;
}

// Whether the new file is whole: the game's own map at exit; the map it started from and
// one block more from a menu; a scene that reads back to the very same text.
bool IsWhole(Moment moment, const std::optional<std::string>& before, const std::string& after)
{
    switch (moment) {
    case Moment::kExit:
        return BlocksIn(after) == kDefaultMapBlocks;
    case Moment::kMenu:
        return before && BlocksIn(after) == BlocksIn(*before) + 1;
    case Moment::kSceneKey: {
        SceneLayers layers;
        std::string error;
        return ReadSceneLayers(after, layers, error) && WriteSceneLayers(layers) == after;
    }
    }
    return false;
}

class KillDuringSaveTest : public ::testing::TestWithParam<SavedFile> {
protected:
    void TearDown() override { unsetenv("SKYMENDER_INPUT_SCRIPT"); }
};

// The game is killed again and again at a random moment of a save. Every time, the file
// is the old one or the whole new one, and the game starts again after it. The game's
// own map, its blocks held still, is the same at every exit, so the exit save's old file
// is a different map, written anew before each run; a map saved from a menu is the one
// the game starts from, so each run adds one block to what the last one left; a scene
// is written only when missing, so it goes before each run, and it is the level's own
// scene, which the game shows from its start.
TEST_P(KillDuringSaveTest, TheFileIsAlwaysTheOldOneOrTheWholeNewOne)
{
    ASSERT_FALSE(BuildDir().empty()) << "SKYMENDER_BUILD_DIR is not set";
    const SavedFile& save = GetParam();
    GameFolder folder("kill_save");
    const fs::path saved = folder.blockStates / save.file;
    if (save.script) {
        const fs::path script = folder.root / "script.txt";
        std::ofstream(script) << save.script;
        setenv("SKYMENDER_INPUT_SCRIPT", script.c_str(), 1);
    }
    if (save.moment == Moment::kMenu)
        std::ofstream(saved, std::ios::binary) << blocktext::kRectangle;
    if (save.moment == Moment::kSceneKey)
        fs::copy_file(BuildDir() / "assets" / "blockstates" / "SceneState11.pzl",
                      folder.blockStates / "SceneState11.pzl");

    std::mt19937 random(1);
    // Within some 40 ms after the game makes its new file: the write, the flush to the
    // disk (10 to 20 ms here), the rename and the game's end all fall in that span.
    std::uniform_int_distribution<int> killDelayMicroseconds(0, 40000);
    int keptOld = 0, tookNew = 0, finishedFirst = 0;
    const int kills = KillCount();
    // The last run is not killed: its whole save must land.
    for (int run = 0; run <= kills; ++run) {
        const bool killed = run < kills;
        if (save.moment == Moment::kExit)
            std::ofstream(saved, std::ios::binary) << blocktext::kRectangle;
        if (save.moment == Moment::kSceneKey)
            fs::remove(saved);
        const std::optional<std::string> before = Contents(saved);
        fs::remove(folder.bin / "debugLog.txt");
        SaveWatch watch(folder.blockStates, save.file);
        GameProcess game("SkyMender-1024x768-windowed", folder.bin);
        game.SetDeadline(kShortRunDeadline);
        ASSERT_TRUE(game.RunsUntil([&] { return FileHasLine(folder.bin / "debugLog.txt", "Init Completed"); }))
            << "the game did not start again after " << run << " kills" << (game.Hung() ? ": it hung" : "");

        if (save.moment == Moment::kExit)
            game.Send(SIGTERM);
        ASSERT_TRUE(watch.Wait([&] { return game.Running(); }))
            << (game.Hung() ? "the game hung before its save" : "the game ended without saving");
        if (killed) {
            // Not a wait for anything: only where in the save the kill lands.
            // A third at once, between the making and the first bytes written.
            if (random() % 3 != 0)
                std::this_thread::sleep_for(std::chrono::microseconds(killDelayMicroseconds(random)));
            game.Send(SIGKILL);
        }
        // The close was asked for already: by the script, or by the one SIGTERM a save at
        // exit takes (a second would end the game at once).
        const int exitCode = game.WaitForExit();
        EXPECT_TRUE(killed || exitCode == 0) << "the unkilled run did not end cleanly: " << exitCode;
        finishedFirst += killed && exitCode == 0;

        const std::optional<std::string> after = Contents(saved);
        if (after == before) {
            EXPECT_TRUE(killed) << "the unkilled run did not save";
            ++keptOld;
            continue;
        }
        ASSERT_TRUE(after) << "run " << run << " lost the file";
        EXPECT_TRUE(IsWhole(save.moment, before, *after)) << "run " << run << " left a spoilt file:\n" << *after;
        tookNew += killed;
    }
    // What the killed saves left went with the saves after them.
    for (const auto& entry : fs::directory_iterator(folder.blockStates))
        EXPECT_NE(entry.path().extension(), ".part") << "left behind: " << entry.path().filename();
    std::printf("%s, %d kills: %d kept the old file, %d found the whole new one (%d of them after the game had "
                "ended)\n",
                save.file, kills, keptOld, tookNew, finishedFirst);
}

INSTANTIATE_TEST_SUITE_P(EveryFileTheGameWrites, KillDuringSaveTest, ::testing::ValuesIn(kSavedFiles),
                         [](const ::testing::TestParamInfo<SavedFile>& info) { return info.param.name; });

}  // namespace
