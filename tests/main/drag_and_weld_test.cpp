#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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
    void SetUp() override
    {
        ASSERT_FALSE(BuildDir().empty()) << "SKYMENDER_BUILD_DIR is not set";
        char pattern[] = "/tmp/drag_weld_XXXXXX";
        root = mkdtemp(pattern);
        fs::create_directories(root / "bin");
        fs::create_directories(root / "assets" / "blockstates");
        for (const auto& entry : fs::directory_iterator(BuildDir() / "assets")) {
            if (entry.path().filename() != "blockstates")
                fs::create_directory_symlink(entry.path(), root / "assets" / entry.path().filename());
        }
    }
    void TearDown() override
    {
        unsetenv("SKYMENDER_INPUT_SCRIPT");
        fs::remove_all(root);
    }

    // Runs the game to its own exit with the script; the saved block map.
    BlockStateFile Play(const std::string& script)
    {
        const fs::path scriptPath = root / "script.txt";
        std::ofstream(scriptPath) << script;
        setenv("SKYMENDER_INPUT_SCRIPT", scriptPath.c_str(), 1);
        GameProcess game("SkyMender-1024x768-windowed", root / "bin");
        EXPECT_TRUE(WaitUntil([&] { return !game.Running(); }, kRunSeconds)) << "the script's close did not end it";
        EXPECT_EQ(game.Terminate(), 0);

        std::ifstream saved(root / "assets" / "blockstates" / "gamestate.db");
        std::stringstream text;
        text << saved.rdbuf();
        BlockStateFile map;
        std::string error;
        EXPECT_TRUE(ParseBlockStateFile(text.str(), map, error)) << error;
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

    fs::path root;
};

// The default map's upper row has a four-cell block at (420, 696) to (540, 732). The
// script, timed in frames, leaves the main menu with Esc, holds every group in place (key
// O) once the menu has faded out (12 frames), as the level plays, then takes that block by
// its middle, lifts it and brings it down again or leaves it in the air.
constexpr const char* kHoldMapInPlace =
    "frames\n0 keydown Escape\n1 keyup Escape\n14 keydown O\n15 keyup O\n16 move 480 714\n17 ldown 480 714\n";
constexpr int kDefaultMapBlocks = 60;

TEST_F(DragAndWeldTest, ABlockDraggedBackIntoTheWallWeldsToIt)
{
    const BlockStateFile map = Play(std::string(kHoldMapInPlace) +
                                    "18 move 480 600\n44 move 480 714\n74 lup 480 714\n80 close\n");
    ASSERT_EQ(map.blocks.size(), static_cast<size_t>(kDefaultMapBlocks));
    EXPECT_LT(map.structureCount, static_cast<uint32_t>(kDefaultMapBlocks));
    const auto& dropped = BlockNear(map, 420.0f, 696.0f);
    EXPECT_NEAR(dropped.x, 420.0f, 5.0f);
    EXPECT_NEAR(dropped.y, 696.0f, 5.0f);
    EXPECT_GT(BlocksIn(map, dropped.structure), 1);
}

TEST_F(DragAndWeldTest, ABlockLeftInTheAirStaysWhereItWasDropped)
{
    const BlockStateFile map = Play(std::string(kHoldMapInPlace) + "18 move 480 400\n74 lup 480 400\n80 close\n");
    ASSERT_EQ(map.blocks.size(), static_cast<size_t>(kDefaultMapBlocks));
    EXPECT_EQ(map.structureCount, static_cast<uint32_t>(kDefaultMapBlocks));
    const auto& dropped = BlockNear(map, 420.0f, 382.0f);
    EXPECT_NEAR(dropped.x, 420.0f, 5.0f);
    EXPECT_NEAR(dropped.y, 382.0f, 5.0f);
    EXPECT_EQ(BlocksIn(map, dropped.structure), 1);
}

}  // namespace
