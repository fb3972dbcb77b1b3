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
#include "tests/support/block_state_texts.h"

namespace {

namespace fs = std::filesystem;

constexpr double kStartSeconds = 30.0;
constexpr int kPollMilliseconds = 100;
constexpr int kDefaultMapBlocks = 60;
constexpr int kRectangleBlocks = 1;
// Kills for each file, kept short for CI; SKYMENDER_KILL_LOOP sets a longer run.
constexpr int kKillsByDefault = 3;

// The file's bytes; none when there is no file, which is not the same as an empty one.
std::optional<std::string> Contents(const fs::path& path)
{
    if (!fs::exists(path))
        return std::nullopt;
    return ReadFile(path);
}

int KillCount()
{
    const char* count = std::getenv("SKYMENDER_KILL_LOOP");
    return count ? std::atoi(count) : kKillsByDefault;
}

// Tells when a file of a folder is opened, as the game opens the ".part" file of its new
// save (a kill may have left one behind, so it is not always created).
class OpeningWatch {
public:
    OpeningWatch(const fs::path& folder, std::string name)
        : handle(inotify_init1(IN_CLOEXEC)), name(std::move(name))
    {
        inotify_add_watch(handle, folder.c_str(), IN_OPEN);
    }
    ~OpeningWatch() { close(handle); }

    // Waits for the opening while the condition holds; true once it came, even if the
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
                    if (event->len > 0 && event->name == name)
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
    std::string name;
};

// Every file the game writes: the exit save, and the level's and the sandbox's maps
// saved from a menu by a script (in frames) once the menus have faded.
struct SavedFile {
    const char* name;
    const char* file;
    const char* script;  // none: the exit save, asked for with SIGTERM
    const char* seed;    // the file before the first run, if any
    int blocks;          // in every map the game writes
};

// The level from the main menu, its block menu (F2), "Save Blocks".
constexpr const char* kSaveLevel =
    "frames\n0 keydown Escape\n1 keyup Escape\n16 keydown F2\n17 keyup F2\n"
    "20 move 342 642\n21 ldown 342 642\n22 lup 342 642\n40 close\n";
// "Start Sandbox Mode", its welcome message closed, its pause menu, "Save Sandbox".
constexpr const char* kSaveSandbox =
    "frames\n2 move 512 342\n3 ldown 512 342\n4 lup 512 342\n12 keydown Escape\n13 keyup Escape\n"
    "30 keydown Escape\n31 keyup Escape\n34 move 665 242\n35 ldown 665 242\n36 lup 665 242\n50 close\n";

const SavedFile kSavedFiles[] = {
    {"ExitSave", "gamestate.db", nullptr, blocktext::kRectangle, kDefaultMapBlocks},
    {"LevelMap", "GameState.pzl", kSaveLevel, nullptr, kDefaultMapBlocks},
    {"SandboxMap", "Sandbox.pzl", kSaveSandbox, blocktext::kRectangle, kRectangleBlocks},
};

void PrintTo(const SavedFile& save, std::ostream* out)
{
    *out << save.file;
}

class KillDuringSaveTest : public ::testing::TestWithParam<SavedFile> {
protected:
    void TearDown() override { unsetenv("SKYMENDER_INPUT_SCRIPT"); }
};

// The game is killed again and again at a random moment of a save. Every time, the file
// is the one it was before (or none, as before) or the whole new one, and the game starts
// again after it, reading what it left.
TEST_P(KillDuringSaveTest, TheFileIsAlwaysTheOldOneOrTheWholeNewOne)
{
    ASSERT_FALSE(BuildDir().empty()) << "SKYMENDER_BUILD_DIR is not set";
    const SavedFile& save = GetParam();
    GameFolder folder("kill_save");
    const fs::path saved = folder.blockStates / save.file;
    if (save.seed)
        std::ofstream(saved, std::ios::binary) << save.seed;
    std::optional<std::string> before = Contents(saved);
    if (save.script) {
        const fs::path script = folder.root / "script.txt";
        std::ofstream(script) << save.script;
        setenv("SKYMENDER_INPUT_SCRIPT", script.c_str(), 1);
    }

    std::mt19937 random(1);
    // Within some 40 ms after the game opens its new file: the write, the flush to the
    // disk (10 to 20 ms here), the rename and the game's end all fall in that span.
    std::uniform_int_distribution<int> killDelayMicroseconds(0, 40000);
    int keptOld = 0, tookNew = 0, finishedFirst = 0;
    const int kills = KillCount();
    // The last run is not killed: its whole save must land.
    for (int run = 0; run <= kills; ++run) {
        const bool killed = run < kills;
        fs::remove(folder.bin / "debugLog.txt");
        OpeningWatch watch(folder.blockStates, std::string(save.file) + ".part");
        GameProcess game("SkyMender-1024x768-windowed", folder.bin);
        ASSERT_TRUE(WaitUntil(
            [&] { return FileHasLine(folder.bin / "debugLog.txt", "Init Completed") || !game.Running(); },
            kStartSeconds));
        ASSERT_TRUE(game.Running()) << "the game did not start again after " << run << " kills";

        if (!save.script)
            game.Send(SIGTERM);
        ASSERT_TRUE(watch.Wait([&] { return game.Running(); })) << "the game ended without saving";
        if (killed) {
            // Not a wait for anything: only where in the save the kill lands.
            // A third at once, between the opening and the first bytes written.
            if (random() % 3 != 0)
                std::this_thread::sleep_for(std::chrono::microseconds(killDelayMicroseconds(random)));
            game.Send(SIGKILL);
        }
        const int exitCode = game.Terminate();
        EXPECT_TRUE(killed || exitCode == 0) << "the unkilled run did not end cleanly";
        finishedFirst += killed && exitCode == 0;

        const std::optional<std::string> after = Contents(saved);
        if (after == before) {
            EXPECT_TRUE(killed) << "the unkilled run did not save";
            ++keptOld;
            continue;
        }
        BlockStateFile map;
        std::string error;
        ASSERT_TRUE(after && ParseBlockStateFile(*after, map, error)) << "run " << run << " left a spoilt map: " << error;
        EXPECT_EQ(map.blocks.size(), static_cast<size_t>(save.blocks)) << "run " << run;
        tookNew += killed;
        before = after;
    }
    std::printf("%s, %d kills: %d kept the old map, %d found the whole new one (%d of them after the game had "
                "ended)\n",
                save.file, kills, keptOld, tookNew, finishedFirst);
}

INSTANTIATE_TEST_SUITE_P(EveryFileTheGameWrites, KillDuringSaveTest, ::testing::ValuesIn(kSavedFiles),
                         [](const ::testing::TestParamInfo<SavedFile>& info) { return info.param.name; });

}  // namespace
