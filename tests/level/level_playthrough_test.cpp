// The built game, started as a player starts it, is won from its main menu with the mouse
// alone: a script timed in frames, written by a rehearsal of the same game in this process
// from the solution's drags, so the built game plays it the same on any machine.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/main/game_process.h"
#include "tests/support/level_play.h"

namespace {

using namespace leveltest;

// Two and a half minutes of play, the victory well within it.
constexpr int kLastFrame = 150 * 60;
// Lighting off (key G) once the cut-scene has ended and before the first drag: the
// software renderer then draws a frame in less than half the time.
constexpr int kLightsOffFrame = 80;

// The program's window: full screen, so its back buffer is scaled to fit the desktop
// unless the display offers a mode of its size.
WindowArea FullScreenArea()
{
    WindowArea area;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return area;
    SDL_DisplayMode mode;
    bool ownSize = false;
    for (int i = 0; i < SDL_GetNumDisplayModes(0); ++i)
        ownSize |= SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w == kBackBufferWidth && mode.h == kBackBufferHeight;
    if (!ownSize && SDL_GetDesktopDisplayMode(0, &mode) == 0)
        area = {mode.w, mode.h};
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return area;
}

const char* ScriptName(const PlayMessage& message)
{
    switch (message.message) {
    case WM_MOUSEMOVE:
        return "move";
    case WM_LBUTTONDOWN:
        return "ldown";
    case WM_LBUTTONUP:
        return "lup";
    case WM_KEYDOWN:
        return "keydown";
    case WM_KEYUP:
        return "keyup";
    }
    ADD_FAILURE() << "no script event for message " << message.message;
    return "";
}

// The playthrough as an input script, lighting off on the way, closed after its last frame.
std::string Script(const Playthrough& play)
{
    std::ostringstream script;
    script << "frames\n";
    bool lightsOff = false;
    for (const PlayMessage& message : play.messages) {
        if (!lightsOff && message.frame >= kLightsOffFrame) {
            EXPECT_GT(message.frame, kLightsOffFrame + 1) << "the key G needs two frames of its own";
            script << kLightsOffFrame << " keydown G\n" << kLightsOffFrame + 1 << " keyup G\n";
            lightsOff = true;
        }
        script << message.frame << ' ' << ScriptName(message);
        if (message.key == VK_ESCAPE)
            script << " Escape\n";
        else
            script << ' ' << message.x << ' ' << message.y << '\n';
    }
    script << play.lastFrame + 1 << " close\n";
    return script.str();
}

class LevelPlaythroughTest : public LevelTest {
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        ASSERT_FALSE(BuildDir().empty()) << "SKYMENDER_BUILD_DIR is not set";
        setenv("SKYMENDER_INPUT_SCRIPT", scriptPath.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("SKYMENDER_INPUT_SCRIPT");
        LevelTest::TearDown();
    }

    GameFolder folder{"level_playthrough"};
    std::filesystem::path scriptPath = folder.root / "script.txt";
    std::filesystem::path errorPath = folder.root / "stderr.txt";
};

// The map the game saves as it closes holds the fresh level that a victory leaves behind,
// and the mark made after it: a script that lost, or whose input never arrived, leaves
// another map.
TEST_F(LevelPlaythroughTest, TheBuiltGameIsWonFromItsMainMenuWithTheMouse)
{
    const WindowArea area = FullScreenArea();
    ASSERT_TRUE(StartLikeTheGame());
    const Playthrough rehearsal = Play(kLastFrame, area);
    ASSERT_GE(rehearsal.victoryFrame, 0) << "the rehearsal did not win";
    std::ofstream(scriptPath) << Script(rehearsal);

    std::filesystem::copy_file(ShippedMap(GameState::kLevelFile), folder.blockStates / GameState::kLevelFile);
    GameProcess game("SkyMender-800x600", folder.bin, {}, errorPath);
    EXPECT_EQ(game.WaitForExit(), 0) << "the script's close did not end it cleanly";
    EXPECT_TRUE(FileHasLine(errorPath, "Playing input script")) << ReadFile(errorPath);

    BlockStateFile saved;
    std::string error;
    ASSERT_TRUE(ParseBlockStateFile(ReadFile(folder.blockStates / "gamestate.db"), saved, error)) << error;
    ExpectTheFreshLevelWithTheMark(saved);
}

}  // namespace
