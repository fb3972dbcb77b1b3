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

// Two close signals that come together, while the game is stopped, so it cannot finish
// between them. A second interrupt or termination while the first is still being handled
// ends the game at once, so that a close that never ends cannot keep it. A hangup never
// does, whichever the kernel hands over first: a session or a service manager that stops
// the game sends one with its termination, and the game leaves through its exit save.
TEST_F(EarlySignalTest, OnlyASecondInterruptOrTerminationEndsTheGameAtOnce)
{
    const struct {
        int first, second;
        bool endsAtOnce;
    } pairs[] = {
        {SIGINT, SIGTERM, true},
        {SIGTERM, SIGHUP, false},
        {SIGHUP, SIGTERM, false},
        {SIGINT, SIGHUP, false},
        {SIGHUP, SIGINT, false},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(std::string(strsignal(pair.first)) + " with " + strsignal(pair.second));
        std::filesystem::remove(folder.blockStates / "gamestate.db");
        // The last game's log would say at once that this one has started.
        std::filesystem::remove(folder.bin / "debugLog.txt");
        std::ofstream(scriptPath) << "frames\n";
        GameProcess game("SkyMender-1024x768-windowed", folder.bin);
        game.SetDeadline(kShortRunDeadline);
        ASSERT_TRUE(game.RunsUntil([&] { return FileHasLine(folder.bin / "debugLog.txt", "Init Completed"); }))
            << (game.Hung() ? "the game hung" : "the game ended during start-up");
        game.SendTogether({pair.first, pair.second});
        if (pair.endsAtOnce) {
            EXPECT_EQ(game.WaitForExit(), -1) << "the game went on to its exit";
            EXPECT_TRUE(game.EndingSignal() == pair.first || game.EndingSignal() == pair.second)
                << "ended by " << game.EndingSignal();
            EXPECT_FALSE(std::filesystem::exists(folder.blockStates / "gamestate.db"));
        } else {
            EXPECT_EQ(game.WaitForExit(), 0) << (game.Hung() ? "the game hung" : "the game ended by signal ")
                                             << game.EndingSignal();
            EXPECT_EQ(SavedMap().blocks.size(), 60u);
        }
    }
}

}  // namespace
