#include "app/view.h"
#include "game/camera.h"
#include "tests/support/world_fixture.h"
#include "world/block_colours.h"

using testworld::AddRectBlock;
using testworld::WorldTest;

namespace {

class MouseHoverTest : public WorldTest {};

// The block under a still cursor changes when the camera moves the view.
TEST_F(MouseHoverTest, MovingTheViewRenewsTheHover)
{
    Block* near = AddRectBlock(300, 300, 1, 1, BlockColour::kRed, BlockKind::kNormal);
    Block* far = AddRectBlock(1300, 300, 1, 1, BlockColour::kRed, BlockKind::kNormal);
    gView.mouseX = 310;
    gView.mouseY = 310;
    gView.cameraX = 1000;
    gGameState.OnViewMoved();
    EXPECT_EQ(gGameState.hovered, far);

    gCamera.Home();  // the view back at (0, 0)
    EXPECT_EQ(gGameState.hovered, near);
    EXPECT_TRUE(near->hovered);
    EXPECT_EQ(near->tint, 1.5f);
    EXPECT_FALSE(far->hovered);
    EXPECT_EQ(far->tint, 1.0f);
}

TEST_F(MouseHoverTest, HoverTakesOnlyMovableBlocksInTheGameMode)
{
    const struct {
        int kind;
        bool sandbox;
        bool editor;
        bool menu;
        GameState::DragState dragState;
        bool hovered;
    } cases[] = {
        {BlockKind::kNormal, false, false, false, GameState::kNotDragging, true},
        {BlockKind::kGhost, false, false, false, GameState::kNotDragging, true},
        {BlockKind::kStone, false, false, false, GameState::kNotDragging, false},
        {BlockKind::kGoal, false, false, false, GameState::kNotDragging, false},
        {BlockKind::kStone, true, false, false, GameState::kNotDragging, true},
        {BlockKind::kGoal, false, true, false, GameState::kNotDragging, true},
        {BlockKind::kNormal, false, false, true, GameState::kNotDragging, false},
        {BlockKind::kNormal, false, false, false, GameState::kDragging, false},
    };
    for (const auto& c : cases) {
        ResetState();
        Block* block = AddRectBlock(1300, 300, 1, 1, BlockColour::kRed, c.kind);
        gGameState.sandbox = c.sandbox;
        gGameState.editorMode = c.editor;
        gMenu.visible = c.menu;
        gGameState.dragState = c.dragState;
        gGameState.OnMouseMove(1310, 310);
        EXPECT_EQ(gGameState.hovered == block, c.hovered) << c.kind << c.sandbox << c.editor << c.menu;
    }
}

}  // namespace
