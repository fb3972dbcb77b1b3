#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/block_state_file.h"
#include "game_process.h"

namespace {

namespace fs = std::filesystem;

// Only a guard against a game that never ends: the script itself counts frames.
constexpr double kRunSeconds = 120.0;

// The windowed 1024 x 768 program played by a script of input in a folder of its own:
// bin/ to run in, and assets/ with the build's assets but no block maps, so the level
// starts on the default map and the exit save lands here.
class DragAndWeldTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(BuildDir().empty()) << "SKYMENDER_BUILD_DIR is not set"; }
    void TearDown() override { unsetenv("SKYMENDER_INPUT_SCRIPT"); }

    // Runs the game to its own exit with the script; the saved block map.
    BlockStateFile Play(const std::string& script)
    {
        const fs::path scriptPath = folder.root / "script.txt";
        std::ofstream(scriptPath) << script;
        setenv("SKYMENDER_INPUT_SCRIPT", scriptPath.c_str(), 1);
        GameProcess game("SkyMender-1024x768-windowed", folder.bin);
        EXPECT_TRUE(WaitUntil([&] { return !game.Running(); }, kRunSeconds)) << "the script's close did not end it";
        EXPECT_EQ(game.Terminate(), 0);

        BlockStateFile map;
        std::string error;
        EXPECT_TRUE(ParseBlockStateFile(ReadFile(folder.blockStates / "gamestate.db"), map, error)) << error;
        return map;
    }

    // The saved block nearest to a world position.
    static const BlockStateFile::BlockRecord& BlockNear(const BlockStateFile& map, float x, float y)
    {
        return *std::min_element(map.blocks.begin(), map.blocks.end(), [x, y](const auto& a, const auto& b) {
            return std::hypot(a.x - x, a.y - y) < std::hypot(b.x - x, b.y - y);
        });
    }
    static int BlocksIn(const BlockStateFile& map, int structure)
    {
        return static_cast<int>(std::count_if(map.blocks.begin(), map.blocks.end(),
                                              [structure](const auto& block) { return block.structure == structure; }));
    }

    GameFolder folder{"drag_weld"};
};

// The default map's upper row has a four-cell block at (420, 696) to (540, 732). The
// script, timed in frames, holds every group in place first (key O), as the level plays,
// then takes that block by its middle, lifts it and brings it down again or leaves it in
// the air.
constexpr const char* kHoldMapInPlace = "frames\n0 keydown O\n1 keyup O\n2 move 480 714\n3 ldown 480 714\n";
constexpr int kDefaultMapBlocks = 60;

TEST_F(DragAndWeldTest, ABlockDraggedBackIntoTheWallWeldsToIt)
{
    const BlockStateFile map = Play(std::string(kHoldMapInPlace) +
                                    "4 move 480 600\n30 move 480 714\n60 lup 480 714\n66 close\n");
    ASSERT_EQ(map.blocks.size(), static_cast<size_t>(kDefaultMapBlocks));
    EXPECT_LT(map.structureCount, static_cast<uint32_t>(kDefaultMapBlocks));
    const auto& dropped = BlockNear(map, 420.0f, 696.0f);
    EXPECT_NEAR(dropped.x, 420.0f, 5.0f);
    EXPECT_NEAR(dropped.y, 696.0f, 5.0f);
    EXPECT_GT(BlocksIn(map, dropped.structure), 1);
}

TEST_F(DragAndWeldTest, ABlockLeftInTheAirStaysWhereItWasDropped)
{
    const BlockStateFile map = Play(std::string(kHoldMapInPlace) + "4 move 480 400\n60 lup 480 400\n66 close\n");
    ASSERT_EQ(map.blocks.size(), static_cast<size_t>(kDefaultMapBlocks));
    EXPECT_EQ(map.structureCount, static_cast<uint32_t>(kDefaultMapBlocks));
    const auto& dropped = BlockNear(map, 420.0f, 382.0f);
    EXPECT_NEAR(dropped.x, 420.0f, 5.0f);
    EXPECT_NEAR(dropped.y, 382.0f, 5.0f);
    EXPECT_EQ(BlocksIn(map, dropped.structure), 1);
}

}  // namespace
