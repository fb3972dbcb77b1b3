#include <algorithm>
#include <iterator>

#include "tests/support/block_helpers.h"
#include "tests/support/stand_in_world_fixture.h"

using namespace blocktest;
using testworld::StandInWorldTest;

namespace {

class SplittingTest : public StandInWorldTest {};

// One body point per block, in the given order, for before and after comparisons.
std::vector<b2Vec2> BodyPoints(const std::vector<Block*>& blocks)
{
    std::vector<b2Vec2> points;
    for (const Block* block : blocks)
        points.push_back(BodyPoint(block));
    return points;
}

// Position of the structure in the world link's list, or −1 when it is not there.
int IndexInMap(const Structure* structure)
{
    const auto& list = gWorldLink->Structures();
    const auto found = std::find(list.begin(), list.end(), structure);
    return found == list.end() ? -1 : static_cast<int>(std::distance(list.begin(), found));
}

TEST_F(SplittingTest, SplitOffFreesTheBlockWhereItIsOnScreen)
{
    // Runs untilted and tilted by 0.4 rad.
    for (const float angle : {0.0f, 0.4f}) {
        DeleteMap();
        const std::vector<Block*> row = AddRow(5, 100, 300, angle);
        ClearSparks();
        Structure* group = row[0]->structure;
        const std::vector<b2Vec2> before = BodyPoints(row);

        ASSERT_TRUE(row[2]->SplitOff()) << angle;
        // Taking the middle block of five cuts two seams, left and right, of ten sparks each.
        EXPECT_EQ(link.sparks.size(), 20u) << angle;    // two seams of ten
        // Only two structures: SplitOff does not separate the two pairs left on either side.
        EXPECT_EQ(link.structures.size(), 2u) << angle;
        EXPECT_NE(row[2]->structure, group) << angle;
        EXPECT_EQ(row[2]->structure->blocks.size(), 1u) << angle;
        // The new structure keeps the group's angle.
        EXPECT_NEAR(row[2]->structure->body->GetAngle(), angle, 1e-6) << angle;
        // Only the links that touched the taken block are cut; the neighbours keep their outer
        // links.
        EXPECT_EQ(row[1]->cells[0]->right, nullptr) << angle;
        EXPECT_EQ(row[3]->cells[0]->left, nullptr) << angle;
        EXPECT_EQ(row[1]->cells[0]->left, row[0]->cells[0]) << angle;
        EXPECT_EQ(row[3]->cells[0]->right, row[4]->cells[0]) << angle;
        const std::vector<b2Vec2> after = BodyPoints(row);
        for (size_t i = 0; i < row.size(); ++i) {
            EXPECT_NEAR(after[i].x, before[i].x, 0.01) << angle << " block " << i;
            EXPECT_NEAR(after[i].y, before[i].y, 0.01) << angle << " block " << i;
        }
    }
}

TEST_F(SplittingTest, TheOnlyBlockCannotSplitOff)
{
    Block* alone = AddCellBlock(100, 100);
    Structure* structure = alone->structure;
    // A block alone in its structure cannot split off; its structure and shape stay, and no sparks
    // are made.
    EXPECT_FALSE(alone->SplitOff());
    EXPECT_EQ(alone->structure, structure);
    EXPECT_NE(alone->shape, nullptr);
    EXPECT_EQ(link.structures.size(), 1u);
    EXPECT_TRUE(NoSparks());
}

TEST_F(SplittingTest, PairSplitsIntoTwoAndTheRestHasNothingLeftToSplit)
{
    for (const int taken : {0, 1}) {
        DeleteMap();
        const std::vector<Block*> pair = AddRow(2, 100, 100);
        Structure* group = pair[0]->structure;
        ASSERT_TRUE(pair[taken]->SplitOff());
        // After either block leaves, the remaining one is the whole group, so SplitDisconnected
        // adds nothing.
        group->SplitDisconnected();
        EXPECT_EQ(link.structures.size(), 2u) << taken;
        EXPECT_EQ(pair[1 - taken]->structure, group) << taken;
        EXPECT_EQ(group->blocks.size(), 1u) << taken;
    }
}

// Taking the middle of three leaves the ends unconnected inside the old structure;
// SplitDisconnected keeps the last end there and appends the first as a third structure.
TEST_F(SplittingTest, BrokenChainLeavesItsFirstPartInANewStructure)
{
    const std::vector<Block*> chain = AddRow(3, 100, 100);
    Structure* group = chain[0]->structure;
    ASSERT_TRUE(chain[1]->SplitOff());
    group->SplitDisconnected();

    ASSERT_EQ(link.structures.size(), 3u);
    EXPECT_EQ(chain[2]->structure, group);
    EXPECT_EQ(IndexInMap(group), 0);
    EXPECT_EQ(IndexInMap(chain[1]->structure), 1);
    EXPECT_EQ(IndexInMap(chain[0]->structure), 2);
}

TEST_F(SplittingTest, UnlinkedBlocksEachGetAStructureInListOrder)
{
    // The false argument adds the blocks without linking them, so each forms its own group.
    const std::vector<Block*> blocks = AddGroup({{0, 0}, {100, 0}, {200, 0}}, false);
    Structure* group = blocks[0]->structure;
    group->SplitDisconnected();

    ASSERT_EQ(link.structures.size(), 3u);
    EXPECT_EQ(IndexInMap(group), 0);
    // The last block keeps the old structure, and the first two get new ones in list order at
    // indices 1 and 2.
    EXPECT_EQ(blocks[2]->structure, group);
    EXPECT_EQ(IndexInMap(blocks[0]->structure), 1);
    EXPECT_EQ(IndexInMap(blocks[1]->structure), 2);
    for (const Block* block : blocks)
        EXPECT_NE(block->shape, nullptr);
}

TEST_F(SplittingTest, TiltedGroupFallsApartWithoutMovingABlock)
{
    // Two welded pairs in one tilted structure with no link between the pairs.
    const std::vector<Block*> blocks = AddGroup({{100, 100}, {130, 100}, {200, 100}, {230, 100}}, false, 0.5f);
    blocks[0]->cells[0]->AttachRight(blocks[1]->cells[0]);
    blocks[2]->cells[0]->AttachRight(blocks[3]->cells[0]);
    Structure* group = blocks[0]->structure;
    const std::vector<b2Vec2> before = BodyPoints(blocks);

    group->SplitDisconnected();
    ASSERT_EQ(link.structures.size(), 2u);
    // The first pair gets the new structure and the second keeps the old one; both keep the 0.5
    // rad tilt.
    EXPECT_EQ(blocks[0]->structure, blocks[1]->structure);
    EXPECT_EQ(blocks[2]->structure, group);
    EXPECT_NEAR(blocks[0]->structure->body->GetAngle(), 0.5f, 1e-6);
    EXPECT_NEAR(group->body->GetAngle(), 0.5f, 1e-6);
    const std::vector<b2Vec2> after = BodyPoints(blocks);
    for (size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_NEAR(after[i].x, before[i].x, 0.01) << "block " << i;
        EXPECT_NEAR(after[i].y, before[i].y, 0.01) << "block " << i;
    }
}

TEST_F(SplittingTest, CellsOfOneBlockStayLinkedThroughSplits)
{
    Block* resting = AddCellBlock(100, 100);
    Block* twoCells = AddCellBlock(130, 100, 2);
    twoCells->cells[0]->AttachRight(twoCells->cells[1]);
    resting->cells[0]->AttachRight(twoCells->cells[0]);
    // The resting block's structure is merged into the two-cell block's, so both blocks share one
    // structure.
    resting->structure->MergeInto(twoCells->structure);

    // SplitOff cuts the link to the resting block and keeps the one between the two cells of the
    // same block.
    ASSERT_TRUE(twoCells->SplitOff());
    EXPECT_EQ(twoCells->cells[0]->right, twoCells->cells[1]);
    EXPECT_EQ(twoCells->cells[1]->left, twoCells->cells[0]);
    EXPECT_EQ(twoCells->cells[0]->left, nullptr);
    EXPECT_EQ(resting->cells[0]->right, nullptr);
}

TEST_F(SplittingTest, ConnectedSearchIsDepthFirstFromTheGivenBlock)
{
    // A links B and C; C links D.
    const std::vector<Block*> b = AddGroup({{100, 100}, {130, 100}, {100, 136}, {100, 172}}, false);
    b[0]->cells[0]->AttachRight(b[1]->cells[0]);
    b[0]->cells[0]->AttachBottom(b[2]->cells[0]);
    b[2]->cells[0]->AttachBottom(b[3]->cells[0]);

    std::vector<Block*> linked;
    b[0]->CollectLinkedBlocks(linked);
    // The linked list holds A's direct neighbours without A, right before bottom.
    EXPECT_EQ(linked, (std::vector<Block*>{b[1], b[2]}));
    std::vector<Block*> connected;
    b[3]->CollectConnectedBlocks(connected);
    // The connected search starts with the given block and goes depth first: D, then C, then C's
    // other neighbour A, then A's neighbour B.
    EXPECT_EQ(connected, (std::vector<Block*>{b[3], b[2], b[0], b[1]}));
}

}  // namespace
