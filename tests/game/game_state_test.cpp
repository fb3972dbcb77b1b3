#include "tests/support/world_fixture.h"

using testworld::WorldTest;

namespace {

class GameStateTest : public WorldTest {};

TEST_F(GameStateTest, CheckpointsByIndexAndTheSandboxAlwaysTheFirst)
{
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
    gCamera.mode = static_cast<Camera::Mode>(7);
    gGameState.SetEditorMode(false);
    EXPECT_FALSE(gGameState.editorMode);
    EXPECT_EQ(gCamera.mode, Camera::kFollow);
}

}  // namespace
