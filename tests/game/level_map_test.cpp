// The shipped block maps: they load, they are the game's own writing, every checkpoint
// of the level has ground under it and the goal is there.
#include "game/checkpoints.h"
#include "tests/support/level_play.h"

using namespace leveltest;

namespace {

// Blocks the player can still add from the block menu once a map is loaded.
int RoomForNewBlocks()
{
    constexpr int kMostBlocksInPlay = 651;
    return kMostBlocksInPlay - static_cast<int>(gPhysics.blockShapes.size());
}

TEST_F(LevelTest, TheShippedMapsLoadAndLeaveRoomForNewBlocks)
{
    for (const char* name : {"GameState.pzl", "Sandbox.pzl"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(LoadShipped(name));
        EXPECT_EQ(Occurrences(LogFile(), "Could not load"), 0);
        EXPECT_GT(gGameState.structures.size(), 0u);
        // At least as many blocks again as the map holds.
        EXPECT_GE(RoomForNewBlocks(), static_cast<int>(gPhysics.blockShapes.size()));
    }
}

TEST_F(LevelTest, TheShippedMapsAreWhatTheGameWritesForThem)
{
    for (const char* name : {"GameState.pzl", "Sandbox.pzl"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(LoadShipped(name));
        EXPECT_EQ(SavedText(), testworld::ReadFile(ShippedMap(name).string()));
    }
}

// Into a folder whose name a shell would misread, as a player's may be.
TEST_F(LevelTest, TheMapToolWritesTheShippedMaps)
{
    const std::filesystem::path out = root / "Pip's maps";
    std::filesystem::create_directories(out);
    ASSERT_EQ(RunFileTool("make_levels", out), 0);
    for (const char* name : {"GameState.pzl", "Sandbox.pzl"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(testworld::ReadFile((out / name).string()), testworld::ReadFile(ShippedMap(name).string()));
    }
}

// A folder that is not there fails the file tools with their line, not a crash.
TEST_F(LevelTest, TheFileToolsFailWhenTheirFolderIsMissing)
{
    for (const char* tool : {"make_levels", "make_scenes"}) {
        SCOPED_TRACE(tool);
        EXPECT_EQ(RunFileTool(tool, root / "missing" / "made"), 1);
    }
}

// Put back at a checkpoint, Pip lands on ground and walks on it: after a second he is
// still at the checkpoint's height and not falling, with no game over.
TEST_F(LevelTest, PipStandsOnGroundAtEveryCheckpoint)
{
    ASSERT_TRUE(LoadShipped("GameState.pzl"));
    for (int index = 0; index < kCheckpointCount; ++index) {
        SCOPED_TRACE(index);
        gGameState.checkpointIndex = index;
        gPhysics.ResetHero();
        for (int frame = 0; frame < 60; ++frame)
            Frame();
        gGameState.checkpointIndex = index;
        EXPECT_FALSE(gGameState.gameOver);
        EXPECT_NEAR(Pip().y, kCheckpoints[index].y, 2.0f);
        EXPECT_NEAR(100.0f * HeroBody()->GetLinearVelocity().y, 0.0f, 1.0f);
    }
}

TEST_F(LevelTest, TheLevelEndsAtOneGoalBlockAndTheSandboxHasNone)
{
    const struct {
        const char* name;
        int goals;
    } kMaps[] = {{"GameState.pzl", 1}, {"Sandbox.pzl", 0}};
    for (const auto& map : kMaps) {
        SCOPED_TRACE(map.name);
        ASSERT_TRUE(LoadShipped(map.name));
        int goals = 0;
        float rightmost = 0.0f;
        const Block* goal = nullptr;
        for (const Structure* structure : gGameState.structures) {
            for (const Block* block : structure->blocks) {
                rightmost = std::max(rightmost, block->GetWorldX());
                if (block->kind == BlockKind::kGoal) {
                    ++goals;
                    goal = block;
                }
            }
        }
        EXPECT_EQ(goals, map.goals);
        // Beyond the last checkpoint, within the last stretch of the level.
        if (goal != nullptr) {
            EXPECT_GT(goal->GetWorldX(), kCheckpoints[kCheckpointCount - 1].x);
            EXPECT_GT(goal->GetWorldX(), rightmost - 300.0f);
        }
    }
}

}  // namespace
