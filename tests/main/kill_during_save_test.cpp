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
#include <random>
#include <string>
#include <thread>

#include "game/block_state_file.h"
#include "game_process.h"
#include "tests/support/block_state_texts.h"

namespace {

namespace fs = std::filesystem;

// Only a guard: the sanitizer build on a loaded machine starts slowly.
constexpr double kStartSeconds = 120.0;
constexpr int kPollMilliseconds = 100;
constexpr int kDefaultMapBlocks = 60;
// Kept short for CI; SKYMENDER_KILL_LOOP sets a longer run.
constexpr int kKillsByDefault = 12;

int KillCount()
{
    const char* count = std::getenv("SKYMENDER_KILL_LOOP");
    return count ? std::atoi(count) : kKillsByDefault;
}

// Tells when a file in a folder whose name starts with the given one is opened, as the
// game opens its new save (a kill may have left one behind, so it is not always created).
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
                    if (event->len > 0 && std::string(event->name).rfind(name, 0) == 0)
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

// The game is killed again and again at a random moment of its exit save. Every time,
// "gamestate.db" is the map it held before or the whole new one, and the game starts
// again after it.
TEST(KillDuringSaveTest, TheSavedMapIsAlwaysTheOldOneOrTheWholeNewOne)
{
    ASSERT_FALSE(BuildDir().empty()) << "SKYMENDER_BUILD_DIR is not set";
    GameFolder folder("kill_save");
    const fs::path saved = folder.blockStates / "gamestate.db";
    std::string before = blocktext::kRectangle;
    std::ofstream(saved, std::ios::binary) << before;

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
        OpeningWatch watch(folder.blockStates, "gamestate.db");
        GameProcess game("SkyMender-1024x768-windowed", folder.bin);
        ASSERT_TRUE(WaitUntil(
            [&] { return FileHasLine(folder.bin / "debugLog.txt", "Init Completed") || !game.Running(); },
            kStartSeconds));
        ASSERT_TRUE(game.Running()) << "the game did not start again after " << run << " kills";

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

        const std::string after = ReadFile(saved);
        if (after == before) {
            EXPECT_TRUE(killed) << "the unkilled run did not save";
            ++keptOld;
            continue;
        }
        BlockStateFile map;
        std::string error;
        ASSERT_TRUE(ParseBlockStateFile(after, map, error)) << "run " << run << " left a spoilt map: " << error;
        EXPECT_EQ(map.blocks.size(), static_cast<size_t>(kDefaultMapBlocks)) << "run " << run;
        tookNew += killed;
        before = after;
    }
    std::printf("%d kills: %d kept the old map, %d found the whole new one (%d of them after the game had ended)\n",
                kills, keptOld, tookNew, finishedFirst);
}

}  // namespace
