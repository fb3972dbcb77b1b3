#include <box2d/b2_body.h>

#include <cmath>

#include "tests/support/stand_in_world_fixture.h"
#include "world/block_colours.h"

using testworld::AddRectBlock;
using testworld::StandInWorldTest;

namespace {

class BlockModelTest : public StandInWorldTest {};

// A stone block keeps blue as its stored colour and reports the stone colour only while it is of
// the stone kind. Forcing it to normal shows the stored blue.
TEST_F(BlockModelTest, StoneGreyIsStoredBlueAndShowsWhenForcedNormal)
{
    Block* block = AddRectBlock(100, 100, 1, 1, BlockColour::kStone, BlockKind::kStone);
    EXPECT_EQ(block->colour, BlockColour::kBlue);
    EXPECT_EQ(block->GetColour(), BlockColour::kStone);
    block->SetKind(BlockKind::kNormal, true);
    EXPECT_EQ(block->GetColour(), BlockColour::kBlue);
}

// Each row traces three changes on one block. A group-wide change to ghost leaves stone and goal
// alone but turns normal to ghost. An unforced change to normal brings ghost back but still spares
// stone and goal. A forced change to ghost turns every kind ghost at tint 0.5.
TEST_F(BlockModelTest, StoneAndGoalKeepTheirKindUnlessForced)
{
    const struct {
        int kind;
        int afterGrab;       // SetBlockKinds(1)
        int afterUnforced;   // SetKind(2, false)
        int afterForced;     // SetKind(1, true)
        float forcedTint;
    } cases[] = {
        {BlockKind::kStone, BlockKind::kStone, BlockKind::kStone, BlockKind::kGhost, 0.5f},
        {BlockKind::kGoal, BlockKind::kGoal, BlockKind::kGoal, BlockKind::kGhost, 0.5f},
        {BlockKind::kNormal, BlockKind::kGhost, BlockKind::kNormal, BlockKind::kGhost, 0.5f},
        {BlockKind::kGhost, BlockKind::kGhost, BlockKind::kNormal, BlockKind::kGhost, 0.5f},
    };
    // Each case adds a fresh block at (100, 100), and the blocks of earlier cases stay in the map
    // until teardown.
    for (const auto& c : cases) {
        Block* block = AddRectBlock(100, 100, 1, 1, BlockColour::kRed, c.kind);
        block->structure->SetBlockKinds(BlockKind::kGhost);
        EXPECT_EQ(block->kind, c.afterGrab) << c.kind;
        block->SetKind(BlockKind::kNormal, false);
        EXPECT_EQ(block->kind, c.afterUnforced) << c.kind;
        block->SetKind(BlockKind::kGhost, true);
        EXPECT_EQ(block->kind, c.afterForced) << c.kind;
        EXPECT_EQ(block->tint, c.forcedTint) << c.kind;
    }
}

// Ghost at tint 0.5 shades 0x7F000000. Normal at 1.5 shades 0xFF7F7F7F and at 1.0 shades
// 0xFF000000. Stone and goal report tint 1.0, colour and frame fixed by kind (7 and 6) whatever
// tint or frame is set.
TEST_F(BlockModelTest, LooksByKindAndTint)
{
    const struct {
        int kind;
        float tint;
        uint32_t colour;
        int textureFrame;
        uint32_t shade;
        float reportedTint;
    } cases[] = {
        {BlockKind::kGhost, 0.5f, BlockColour::kRed, 3, 0x7F000000, 0.5f},
        {BlockKind::kNormal, 1.5f, BlockColour::kRed, 3, 0xFF7F7F7F, 1.5f},
        {BlockKind::kNormal, 1.0f, BlockColour::kRed, 3, 0xFF000000, 1.0f},
        {BlockKind::kStone, 1.5f, BlockColour::kStone, 7, 0xFF000000, 1.0f},
        {BlockKind::kStone, 0.5f, BlockColour::kStone, 7, 0xFF000000, 1.0f},
        {BlockKind::kGoal, 1.0f, BlockColour::kGoal, 6, 0xFF000000, 1.0f},
    };
    for (const auto& c : cases) {
        Block* block = AddRectBlock(100, 100, 1, 1, BlockColour::kRed, c.kind);
        block->tint = c.tint;
        // Frame 3 shows through only for ghost and normal blocks.
        block->textureFrame = 3;
        EXPECT_EQ(block->GetColour(), c.colour) << c.kind << " " << c.tint;
        EXPECT_EQ(block->GetTextureFrame(), c.textureFrame) << c.kind;
        EXPECT_EQ(block->GetShade(), c.shade) << c.kind << " " << c.tint;
        EXPECT_EQ(block->GetTint(), c.reportedTint) << c.kind;
    }
}

TEST_F(BlockModelTest, NewBlocksGetTheirKindsTint)
{
    EXPECT_EQ(AddRectBlock(0, 0, 1, 1, BlockColour::kRed, BlockKind::kGhost)->tint, 0.5f);
    EXPECT_EQ(AddRectBlock(0, 0, 1, 1, BlockColour::kRed, BlockKind::kNormal)->tint, 1.0f);
}

// Kind 2 blocks alone, in any colour but blue, leave the group loose. One block of kind 0, 1 or 3,
// or one blue block, anchors it. anchorAll anchors even a lone kind 2 block.
TEST_F(BlockModelTest, AnchoredWhenAnyBlockHoldsTheGroup)
{
    using K = std::pair<int, uint32_t>;
    const struct {
        std::vector<K> blocks;
        bool anchorAll;
        bool anchored;
    } cases[] = {
        {{{2, BlockColour::kRed}, {2, BlockColour::kGreen}, {2, BlockColour::kWhite}, {2, BlockColour::kYellow}},
         false, false},
        {{{2, BlockColour::kRed}, {0, BlockColour::kStone}, {2, BlockColour::kGreen}}, false, true},
        {{{2, BlockColour::kRed}, {2, BlockColour::kBlue}}, false, true},
        {{{2, BlockColour::kRed}, {1, BlockColour::kRed}}, false, true},
        {{{2, BlockColour::kRed}, {3, BlockColour::kGoal}}, false, true},
        {{{2, BlockColour::kRed}}, true, true},
    };
    for (const auto& c : cases) {
        link.anchorAll = c.anchorAll;
        // The structure is a local, never added to the map, so its blocks are freed here. Blocks
        // are placed 30 px apart.
        Structure structure;
        std::vector<Block*> owned;
        float x = 0;
        for (const K& k : c.blocks) {
            owned.push_back(new Block(&structure, k.second, x, 0, k.first));
            x += 30;
        }
        EXPECT_EQ(structure.IsAnchored(), c.anchored) << c.blocks.size() << " " << c.anchorAll;
        for (Block* block : owned)
            delete block;
    }
}

// The first block's world place (0, 732) becomes the origin, leaving it at local (0, 0). A later
// block at 120 keeps local x 120.
TEST_F(BlockModelTest, FirstBlockSetsTheOriginLaterBlocksKeepTheirPlace)
{
    Structure structure;
    Block first(&structure, BlockColour::kRed, 0, 732, BlockKind::kNormal);
    EXPECT_EQ(structure.GetOriginX(), 0.0f);
    EXPECT_EQ(structure.GetOriginY(), 732.0f);
    EXPECT_EQ(first.x, 0.0f);
    EXPECT_EQ(first.y, 0.0f);

    Block second(&structure, BlockColour::kRed, 120, 732, BlockKind::kNormal);
    EXPECT_EQ(second.x, 120.0f);
    EXPECT_EQ(second.y, 0.0f);
    EXPECT_EQ(second.GetWorldX(), 120.0f);
    ASSERT_EQ(structure.blocks.size(), 2u);
    EXPECT_EQ(structure.blocks.back(), &second);

    // A second add of the same block changes nothing and logs only to the screen lines, not to the
    // log file.
    structure.AddBlock(&second);
    EXPECT_EQ(structure.blocks.size(), 2u);
    EXPECT_EQ(second.x, 120.0f);
    EXPECT_EQ(ScreenCount("Tried to add the same child twice"), 1);
    EXPECT_EQ(LogFile().find("Tried to add"), std::string::npos);

    // Moving the blocks moves the origin: the first block's world x 0 + 5 = 5, the second's world
    // y 732 - 2 = 730.
    structure.MoveBlocks(5, -2);
    EXPECT_EQ(first.GetWorldX(), 5.0f);
    EXPECT_EQ(second.GetWorldY(), 730.0f);
}

// World x is origin 300 plus x 10, so 310. Under origin (50, 60) the block becomes local (260,
// 140), keeping world x 310.
TEST_F(BlockModelTest, SetStructureKeepsTheUnrotatedWorldPosition)
{
    Block* block = AddRectBlock(300, 200, 1, 1, BlockColour::kRed, BlockKind::kNormal);
    Structure other;
    other.originX = 50;
    other.originY = 60;
    Structure* old = block->structure;
    block->x = 10;
    block->SetStructure(&other);
    EXPECT_EQ(block->x, 260.0f);
    EXPECT_EQ(block->y, 140.0f);
    EXPECT_EQ(block->GetWorldX(), 310.0f);
    // Set back before the local structure goes out of scope.
    block->SetStructure(old);
}

// World position adds the unturned offset: 300 + 60 = 360 and y stays 200. The body turns the
// offset (60, 0) a quarter turn, giving (300, 260).
TEST_F(BlockModelTest, WorldPositionIgnoresRotationBodyPositionFollowsIt)
{
    const float quarterTurn = static_cast<float>(M_PI / 2);
    Block* block = AddRectBlock(300, 200, 2, 1, BlockColour::kRed, BlockKind::kNormal, quarterTurn);
    block->MoveBy(60, 0);  // the reference point 60 px right of the origin, before turning
    EXPECT_FLOAT_EQ(block->GetWorldX(), 360.0f);
    EXPECT_FLOAT_EQ(block->GetWorldY(), 200.0f);
    EXPECT_NEAR(block->GetBodyX(), 300.0f, 1e-3);
    EXPECT_NEAR(block->GetBodyY(), 260.0f, 1e-3);
    // The second cell sits 30 px further along, so its corner turns to (300, 290), and its
    // unturned world x is 390.
    ConnectPoint* second = block->cells[1];
    const b2Vec2 corner = second->ToWorld(0, 0);
    EXPECT_NEAR(corner.x, 300.0f, 1e-3);
    EXPECT_NEAR(corner.y, 290.0f, 1e-3);
    EXPECT_FLOAT_EQ(second->GetWorldX(), 390.0f);
}

TEST_F(BlockModelTest, NewCellStartsFreeWithTopAndBottomEnabled)
{
    Structure structure;
    Block block(&structure, BlockColour::kRed, 0, 0, BlockKind::kNormal);
    ConnectPoint* cell = new ConnectPoint(&block);
    ASSERT_EQ(block.cells.size(), 1u);
    EXPECT_EQ(block.cells[0], cell);
    EXPECT_TRUE(cell->topEnabled && cell->bottomEnabled);
    EXPECT_FALSE(cell->leftEnabled || cell->rightEnabled);
    EXPECT_EQ(cell->left, nullptr);
    EXPECT_EQ(cell->right, nullptr);
    EXPECT_EQ(cell->top, nullptr);
    EXPECT_EQ(cell->bottom, nullptr);
    EXPECT_EQ(cell->seamStamp, testworld::gFakeNow);
    for (int frame : cell->seamFrames)
        EXPECT_EQ(frame, 0);
    // Flags true, false, true, false enable left and right and turn top and bottom off.
    cell->SetSides(true, false, true, false);
    EXPECT_TRUE(cell->leftEnabled && cell->rightEnabled);
    EXPECT_FALSE(cell->topEnabled || cell->bottomEnabled);
}

}  // namespace
