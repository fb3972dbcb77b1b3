// The test hook's script against what a hostile or careless one could do to the game.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "scripted_game.h"

namespace {

class InputScriptHookTest : public ScriptedGameTest {};

// More clicks at one instant than SDL's queue holds (65535), then a close: the game ends
// at the close instead of working off every click first, and saves its map.
TEST_F(InputScriptHookTest, ACloseEndsTheGameWhateverInputIsQueued)
{
    std::string script = "frames\n";
    for (int i = 0; i < 35000; ++i)
        script += "0 ldown 9 9\n0 lup 9 9\n";
    script += "0 close\n";
    ASSERT_LT(script.size(), 1u << 20);
    EXPECT_EQ(Play(script).blocks.size(), 60u);
}

// A pipe nobody writes to is refused at once: the game starts without it, and a
// termination signal ends it.
TEST_F(InputScriptHookTest, APipeForAScriptDoesNotHoldUpTheStart)
{
    ASSERT_EQ(mkfifo(scriptPath.c_str(), 0600), 0);
    GameProcess game("SkyMender-1024x768-windowed", folder.bin);
    game.SetDeadline(kShortRunDeadline);
    ASSERT_TRUE(game.RunsUntil([&] { return game.CatchesTermination(); })) << (game.Hung() ? game.HowItHung() : "the game ended during start-up");
    EXPECT_EQ(game.Terminate(), 0);
    EXPECT_EQ(SavedMap().blocks.size(), 60u);
}

}  // namespace
