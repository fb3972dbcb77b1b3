// A termination signal as the game starts, before its log or its window exist.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "scripted_game.h"

namespace {

class EarlySignalTest : public ScriptedGameTest {};

// The signal still ends the game through its loop and the exit save. The script's line
// on stderr, which the program writes first, is the sign that it has started.
TEST_F(EarlySignalTest, ATerminationAsSoonAsTheGameStartsEndsItThroughTheExitSave)
{
    std::ofstream(scriptPath) << "frames\n";
    const std::filesystem::path errors = folder.root / "stderr.txt";
    GameProcess game("SkyMender-1024x768-windowed", folder.bin, {}, errors);
    ASSERT_TRUE(game.RunsUntil([&] { return ReadFile(errors).find("Playing input script") != std::string::npos; }))
        << "the game ended before it started";
    game.Send(SIGTERM);
    EXPECT_EQ(game.WaitForExit(), 0) << "the signal ended the game at once";
    EXPECT_EQ(SavedMap().blocks.size(), 60u);
}

}  // namespace
