/*
 * Checks the global game state on the shared world fixture. It covers checkpoint coordinates
 * chosen by index, with the sandbox always giving the first one, and the camera mode that entering
 * and leaving the editor sets. It also checks that assigning a new record, whether fresh or moved
 * in, takes the replaced record's map out of the physics world.
 */
#include <utility>

#include "tests/support/world_fixture.h"

using testworld::WorldTest;

namespace {

class GameStateTest : public WorldTest {};

TEST_F(GameStateTest, CheckpointsByIndexAndTheSandboxAlwaysTheFirst)
{
    // In the sandbox, index 5 reads as checkpoint 0 at (200, 620) and the index itself is
    // rewritten to 0, as indexAfter shows.
    const struct {
        int index;
        bool sandbox;
        float x, y;
        int indexAfter;
    } cases[] = {
        {0, false, 200, 620, 0}, {2, false, 3873, 515, 2}, {7, false, 7151, 499, 7},
        {5, true, 200, 620, 0},
    };
    for (const auto& c : cases) {
        gGameState.checkpointIndex = c.index;
        gGameState.sandbox = c.sandbox;
        EXPECT_EQ(gGameState.CheckpointX(), c.x) << c.index;
        // The index is set again because the call to CheckpointX may have rewritten it, so
        // CheckpointY is checked from the same starting index.
        gGameState.checkpointIndex = c.index;
        EXPECT_EQ(gGameState.CheckpointY(), c.y) << c.index;
        EXPECT_EQ(gGameState.checkpointIndex, c.indexAfter) << c.index;
    }
}

TEST_F(GameStateTest, EditorModeSwitchesTheCamera)
{
    gGameState.SetEditorMode(true);
    EXPECT_TRUE(gGameState.editorMode);
    EXPECT_EQ(gCamera.mode, Camera::kFreeScroll);
    // An out-of-range mode shows that leaving the editor sets kFollow itself rather than keeping
    // whatever mode was there.
    gCamera.mode = static_cast<Camera::Mode>(7);
    gGameState.SetEditorMode(false);
    EXPECT_FALSE(gGameState.editorMode);
    EXPECT_EQ(gCamera.mode, Camera::kFollow);
}

// A fresh record in place of the one in play, as between tests, takes the old map out of
// the physics world and deletes it; a record that brings a map of its own keeps it.
TEST_F(GameStateTest, AFreshRecordReleasesTheMapItReplaces)
{
    const int emptyWorld = gPhysics.world->GetBodyCount();
    gGameState.BuildDefaultMap();
    // Counts are taken relative to the fixture's empty world; the default map adds 60 bodies.
    ASSERT_EQ(gPhysics.world->GetBodyCount(), emptyWorld + 60);

    gGameState = GameState();
    EXPECT_TRUE(gGameState.structures.empty());
    EXPECT_TRUE(gPhysics.blockShapes.empty());
    EXPECT_TRUE(gPhysics.structureBodies.empty());
    EXPECT_EQ(gPhysics.world->GetBodyCount(), emptyWorld);

    gGameState.AddBlock(0, 2, 100, 100);
    GameState other;
    other.AddBlock(0, 1, 400, 100);
    Structure* kept = other.structures.front();
    // The moved-from record is left empty, its structure is the very object now held, and the
    // world keeps one body more than empty, so the block of the replaced record is gone.
    gGameState = std::move(other);
    EXPECT_TRUE(other.structures.empty());
    ASSERT_EQ(gGameState.structures.size(), 1u);
    EXPECT_EQ(gGameState.structures.front(), kept);
    EXPECT_EQ(gPhysics.blockShapes.size(), 1u);
    EXPECT_EQ(gPhysics.world->GetBodyCount(), emptyWorld + 1);
}

}  // namespace
