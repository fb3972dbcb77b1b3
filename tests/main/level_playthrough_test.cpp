// The real game won from its start by a script of mouse input, timed in frames: the
// drags of the level's solution, planned by playing the level in this process through
// the same window procedure and physics. After the victory Esc opens the pause menu,
// which settles the won level by loading it afresh, as the exit save then shows.
#include <string>

#include "game_process.h"
#include "tests/support/level_play.h"

using namespace leveltest;

namespace {

namespace fs = std::filesystem;

// Three minutes of play; the program runs it at whatever pace the machine allows.
constexpr int kLastFrame = 180 * 60;
constexpr double kRunSeconds = 1800.0;

// The game's start before the level is played: every block held in place (key O).
constexpr const char* kStartTheGame = "0 keydown O\n0 keyup O\n";

class LevelPlaythroughTest : public LevelTest {
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        ASSERT_FALSE(BuildDir().empty()) << "SKYMENDER_BUILD_DIR is not set";
        for (const auto& entry : fs::directory_iterator(BuildDir() / "assets")) {
            if (entry.path().filename() != "blockstates")
                fs::create_directory_symlink(entry.path(), root / "assets" / entry.path().filename());
        }
    }
    void TearDown() override
    {
        unsetenv("SKYMENDER_INPUT_SCRIPT");
        LevelTest::TearDown();
    }

    // The frames script of a playthrough that ends with Esc and a close.
    static std::string Script(const Playthrough& play, int escFrame, int closeFrame)
    {
        static const char* const kNames[] = {"move", "ldown", "lup"};
        std::string script = std::string("frames\n") + kStartTheGame;
        for (const MouseEvent& event : play.events) {
            const char* name = kNames[event.message == WM_MOUSEMOVE ? 0 : event.message == WM_LBUTTONDOWN ? 1 : 2];
            script += std::to_string(event.frame) + " " + name + " " + std::to_string(event.x) + " " +
                      std::to_string(event.y) + "\n";
        }
        script += std::to_string(escFrame) + " keydown Escape\n";
        script += std::to_string(escFrame + 1) + " keyup Escape\n";
        script += std::to_string(closeFrame) + " close\n";
        return script;
    }
};

TEST_F(LevelPlaythroughTest, TheScriptWinsTheRealGameFromItsStart)
{
    ASSERT_TRUE(LoadShipped("GameState.pzl"));
    const Playthrough play = Play(kLastFrame);
    ASSERT_GE(play.victoryFrame, 0) << "the solution no longer wins the level";

    const fs::path script = root / "script.txt";
    std::ofstream(script) << Script(play, play.victoryFrame + 60, play.victoryFrame + 120);
    setenv("SKYMENDER_INPUT_SCRIPT", script.c_str(), 1);
    GameProcess game("SkyMender-800x600", root / "bin");
    ASSERT_TRUE(WaitUntil([&] { return !game.Running(); }, kRunSeconds)) << "the script's close did not end it";
    ASSERT_EQ(game.Terminate(), 0);

    std::ofstream("/tmp/lv/real.db") << ReadMap("gamestate.db");
    std::ofstream("/tmp/lv/sim.db") << SavedText();
    std::ofstream("/tmp/lv/script.txt") << Script(play, play.victoryFrame + 60, play.victoryFrame + 120);
    // The won level was loaded afresh: the exit save is the shipped level itself.
    EXPECT_EQ(ReadMap("gamestate.db"), testworld::ReadFile(ShippedMap("GameState.pzl").string()));
}

}  // namespace
