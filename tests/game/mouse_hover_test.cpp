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

// The hover rule by block kind and mode: in the game mode only the blocks the player may
// move; never under the menu or during a drag. A hovered block is lighter.
TEST_F(MouseHoverTest, HoverTakesOnlyMovableBlocksInTheGameMode)
{
    enum Mode { kGame, kSandbox, kEditor, kMenu, kDragging };
    const struct {
        int kind;
        Mode mode;
        bool hovered;
    } cases[] = {
        {BlockKind::kNormal, kGame, true},    {BlockKind::kGhost, kGame, true},
        {BlockKind::kStone, kGame, false},    {BlockKind::kGoal, kGame, false},
        {BlockKind::kStone, kSandbox, true},  {BlockKind::kGoal, kSandbox, true},
        {BlockKind::kStone, kEditor, true},   {BlockKind::kGoal, kEditor, true},
        {BlockKind::kNormal, kMenu, false},   {BlockKind::kNormal, kDragging, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        ResetState();
        Block* block = AddRectBlock(1300, 300, 1, 1, BlockColour::kRed, BlockKind::kNormal);
        block->SetKind(c.kind, true);
        gGameState.sandbox = c.mode == kSandbox;
        gGameState.editorMode = c.mode == kEditor;
        gMenu.visible = c.mode == kMenu;
        gGameState.dragState = c.mode == kDragging ? GameState::kDragging : GameState::kNotDragging;
        gGameState.OnMouseMove(1310, 310);
        EXPECT_EQ(gGameState.hovered == block, c.hovered);
        EXPECT_EQ(block->tint, c.hovered ? 1.5f : c.kind == BlockKind::kGhost ? 0.5f : 1.0f);
    }
}

}  // namespace
