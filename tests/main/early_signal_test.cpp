// A termination signal as the game starts, before its log or its window exist.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "scripted_game.h"

namespace {

class EarlySignalTest : public ScriptedGameTest {};

// Each close signal (an interrupt, a termination, the terminal's hangup) still ends the
// game through its loop and the exit save. The script's line on stderr, which the
// program writes first, is the sign that it has started.
TEST_F(EarlySignalTest, ACloseSignalAsSoonAsTheGameStartsEndsItThroughTheExitSave)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        std::filesystem::remove(folder.blockStates / "gamestate.db");
        std::ofstream(scriptPath) << "frames\n";
        const std::filesystem::path errors = folder.root / (std::string("stderr") + std::to_string(signal) + ".txt");
        GameProcess game("SkyMender-1024x768-windowed", folder.bin, {}, errors);
        game.SetDeadline(kShortRunDeadline);
        ASSERT_TRUE(game.RunsUntil([&] { return ReadFile(errors).find("Playing input script") != std::string::npos; }))
            << (game.Hung() ? "the game hung" : "the game ended before it started");
        game.Send(signal);
        EXPECT_EQ(game.WaitForExit(), 0) << "the game ended by signal " << game.EndingSignal();
        EXPECT_EQ(SavedMap().blocks.size(), 60u);
    }
}

// A second close signal while the first is still being handled ends the game at once,
// so that a close that never ends cannot keep it. The two come together, while the game
// is stopped, so it cannot finish between them.
TEST_F(EarlySignalTest, ASecondCloseSignalEndsTheGameAtOnce)
{
    const struct {
        int first, second;
    } pairs[] = {{SIGINT, SIGTERM}, {SIGHUP, SIGTERM}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(std::string(strsignal(pair.first)) + ", then " + strsignal(pair.second));
        std::filesystem::remove(folder.blockStates / "gamestate.db");
        std::ofstream(scriptPath) << "frames\n";
        GameProcess game("SkyMender-1024x768-windowed", folder.bin);
        game.SetDeadline(kShortRunDeadline);
        ASSERT_TRUE(game.RunsUntil([&] { return FileHasLine(folder.bin / "debugLog.txt", "Init Completed"); }))
            << (game.Hung() ? "the game hung" : "the game ended during start-up");
        game.SendTogether({pair.first, pair.second});
        EXPECT_EQ(game.WaitForExit(), -1) << "the game went on to its exit";
        EXPECT_TRUE(game.EndingSignal() == pair.first || game.EndingSignal() == pair.second)
            << "ended by " << game.EndingSignal();
        EXPECT_FALSE(std::filesystem::exists(folder.blockStates / "gamestate.db"));
    }
}

}  // namespace
