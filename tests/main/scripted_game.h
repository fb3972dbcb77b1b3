#pragma once
// The windowed 1024 x 768 program played by a script of input in a folder of its own:
// bin/ to run in, and assets/ with the build's assets but no block maps, so the level
// starts on the default map and the exit save lands here.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/block_state_file.h"
#include "game_process.h"

class ScriptedGameTest : public ::testing::Test {
protected:
    // Only a guard against a game that never ends: scripts count frames, not time.
    static constexpr double kRunSeconds = 120.0;

    void SetUp() override
    {
        ASSERT_FALSE(BuildDir().empty()) << "SKYMENDER_BUILD_DIR is not set";
        char pattern[] = "/tmp/scripted_game_XXXXXX";
        root = mkdtemp(pattern);
        std::filesystem::create_directories(root / "bin");
        std::filesystem::create_directories(root / "assets" / "blockstates");
        for (const auto& entry : std::filesystem::directory_iterator(BuildDir() / "assets")) {
            if (entry.path().filename() != "blockstates")
                std::filesystem::create_directory_symlink(entry.path(), root / "assets" / entry.path().filename());
        }
        scriptPath = root / "script.txt";
        setenv("SKYMENDER_INPUT_SCRIPT", scriptPath.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("SKYMENDER_INPUT_SCRIPT");
        std::filesystem::remove_all(root);
    }

    // Runs the game with the script to the script's close; the saved block map.
    BlockStateFile Play(const std::string& script)
    {
        std::ofstream(scriptPath) << script;
        GameProcess game("SkyMender-1024x768-windowed", root / "bin");
        EXPECT_TRUE(WaitUntil([&] { return !game.Running(); }, kRunSeconds)) << "the script's close did not end it";
        EXPECT_EQ(game.Terminate(), 0);
        return SavedMap();
    }

    BlockStateFile SavedMap() const
    {
        std::ifstream saved(root / "assets" / "blockstates" / "gamestate.db");
        std::stringstream text;
        text << saved.rdbuf();
        BlockStateFile map;
        std::string error;
        EXPECT_TRUE(ParseBlockStateFile(text.str(), map, error)) << error;
        return map;
    }

    std::filesystem::path root;
    std::filesystem::path scriptPath;
};
