#pragma once
// The windowed 1024 x 768 program played by a script of input in a game folder of its
// own, so the level starts on the default map and the exit save lands there.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/block_state_file.h"
#include "game_process.h"

class ScriptedGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(BuildDir().empty()) << "SKYMENDER_BUILD_DIR is not set";
        setenv("SKYMENDER_INPUT_SCRIPT", scriptPath.c_str(), 1);
    }
    void TearDown() override { unsetenv("SKYMENDER_INPUT_SCRIPT"); }

    // Runs the game with the script to the script's close; the saved block map.
    BlockStateFile Play(const std::string& script)
    {
        std::ofstream(scriptPath) << script;
        GameProcess game("SkyMender-1024x768-windowed", folder.bin, {}, errorFile);
        game.SetDeadline(kShortRunDeadline);
        EXPECT_EQ(game.WaitForExit(), 0) << (game.Hung() ? game.HowItHung() : "the script's close did not end it cleanly")
                                         << (errorFile.empty() ? "" : "; stderr:\n" + ReadFile(errorFile));
        return SavedMap();
    }

    BlockStateFile SavedMap() const
    {
        BlockStateFile map;
        std::string error;
        EXPECT_TRUE(ParseBlockStateFile(ReadFile(folder.blockStates / "gamestate.db"), map, error)) << error;
        return map;
    }

    GameFolder folder{"scripted_game"};
    std::filesystem::path scriptPath = folder.root / "script.txt";
    // Where Play sends the game's stderr, if a test names a file.
    std::filesystem::path errorFile;
};
