/*
 * Exercises how cells link: an attach places a cell, or its whole structure, beside the staying
 * cell, and a detach frees both ends. Each test builds blocks with the fixture helpers, calls a
 * ConnectPoint method, then checks side pointers, positions and the spark lists the fixture
 * exposes. Table-driven cases pass member-function and member-data pointers, so one loop covers
 * all four sides and every failure message names its case. Sparks are cleared after any setup that
 * may throw them, so only the step under test is counted.
 */
#include "tests/support/block_helpers.h"
#include "tests/support/stand_in_world_fixture.h"

using namespace blocktest;
using testworld::StandInWorldTest;

namespace {

class CellLinksTest : public StandInWorldTest {};

using Attach = void (ConnectPoint::*)(ConnectPoint*);
using Detach = void (ConnectPoint::*)();

TEST_F(CellLinksTest, SameBlockAttachPlacesTheCellBesideWithoutSparks)
{
    // Positions are block-local and cell 2 sits at x 60, so the moved cell lands one 30 by 36 cell
    // away: on top (60, -36), on the left (30, 0), on the right (90, 0).
    const struct {
        const char* side;
        Attach attach;
        int x, y;
        // link is the staying cell's side pointer and back the moved cell's opposite one; they
        // must end up pointing at each other.
        ConnectPoint* ConnectPoint::*link;
        ConnectPoint* ConnectPoint::*back;
    } cases[] = {
        {"top", &ConnectPoint::AttachTop, 60, -36, &ConnectPoint::top, &ConnectPoint::bottom},
        {"bottom", &ConnectPoint::AttachBottom, 60, 36, &ConnectPoint::bottom, &ConnectPoint::top},
        {"left", &ConnectPoint::AttachLeft, 30, 0, &ConnectPoint::left, &ConnectPoint::right},
        {"right", &ConnectPoint::AttachRight, 90, 0, &ConnectPoint::right, &ConnectPoint::left},
    };
    for (const auto& c : cases) {
        // A fresh block for each pass, so an earlier case's links never leave a side taken.
        Block* block = AddCellBlock(100, 200, 3);
        ConnectPoint* staying = block->cells[2];
        ConnectPoint* moved = block->cells[0];
        (staying->*c.attach)(moved);
        EXPECT_EQ(moved->x, c.x) << c.side;
        EXPECT_EQ(moved->y, c.y) << c.side;
        EXPECT_EQ(staying->*c.link, moved) << c.side;
        EXPECT_EQ(moved->*c.back, staying) << c.side;
    }
    // Checked once after all four cases: moving a cell within its own block throws no sparks at
    // all.
    EXPECT_TRUE(NoSparks());
}

TEST_F(CellLinksTest, AttachWithinOneStructureLinksWithSparksAndMovesNothing)
{
    const std::vector<Block*> group = AddGroup({{0, 0}, {35, 5}}, false);
    // Drops whatever sparks building the group threw, so only the attach's sparks are compared.
    ClearSparks();
    group[0]->cells[0]->AttachRight(group[1]->cells[0]);

    EXPECT_EQ(group[0]->cells[0]->right, group[1]->cells[0]);
    EXPECT_EQ(group[1]->cells[0]->left, group[0]->cells[0]);
    // Both blocks already share a structure, so the link is made where they lie: the 5 px offset
    // stays and the seam sparks start at (30, 0) in 4 px steps.
    EXPECT_EQ(group[1]->GetWorldX(), 35.0f);
    EXPECT_EQ(group[1]->GetWorldY(), 5.0f);
    ExpectPoints(ConvergingSparkPoints(), SeamSparks({30, 0}, {0, 4}));
}

TEST_F(CellLinksTest, AttachToAnotherStructureMovesThatWholeStructureIntoLine)
{
    Block* staying = AddCellBlock(100, 100);
    const std::vector<Block*> other = AddGroup({{20, 50}, {20, 86}}, false);
    // The other structure shifts by (50, 50) so its first cell lands one cell width left of (100,
    // 100); its second block keeps its 36 px offset and ends at (70, 136).
    staying->cells[0]->AttachLeft(other[0]->cells[0]);

    EXPECT_EQ(other[0]->GetWorldX(), 70.0f);
    EXPECT_EQ(other[0]->GetWorldY(), 100.0f);
    EXPECT_EQ(other[1]->GetWorldX(), 70.0f);
    EXPECT_EQ(other[1]->GetWorldY(), 136.0f);
    EXPECT_EQ(staying->GetWorldX(), 100.0f);
    ExpectPoints(ConvergingSparkPoints(), SeamSparks({100, 100}, {0, 4}));
}

TEST_F(CellLinksTest, StoneTakesNoWeldFromItsOwnSide)
{
    Block* stone = AddCellBlock(100, 100, 1, BlockColour::kStone, BlockKind::kStone);
    Block* normal = AddCellBlock(100, 150);
    stone->cells[0]->AttachTop(normal->cells[0]);
    EXPECT_EQ(stone->cells[0]->top, nullptr);
    EXPECT_EQ(normal->cells[0]->bottom, nullptr);
    EXPECT_EQ(normal->GetWorldY(), 150.0f);
    EXPECT_TRUE(NoSparks());

    // The other way round the stone is the side that moves: it is pulled to 150 - 36 = 114, just
    // above the normal cell, and ten converging sparks are thrown.
    normal->cells[0]->AttachTop(stone->cells[0]);
    EXPECT_EQ(normal->cells[0]->top, stone->cells[0]);
    EXPECT_EQ(stone->cells[0]->bottom, normal->cells[0]);
    EXPECT_EQ(stone->GetWorldY(), 114.0f);
    EXPECT_EQ(link.convergingSparks.size(), 10u);
}

TEST_F(CellLinksTest, SideTestSnapsOnlyBelowFifteenPixelsBetweenFreeEnabledSides)
{
    // gap is added to 36, so the lower top lies gap px under the upper bottom; at exactly 15
    // nothing snaps, so reach is strictly below 15.
    const struct {
        const char* name;
        float gap;       // from the upper cell's bottom midpoint down to the lower cell's top
        bool disable;    // the lower cell's top side off
        bool linked;     // the lower cell's top side taken
        bool snaps;
    } cases[] = {
        {"14.9 px", 14.9f, false, false, true},
        {"15 px", 15.0f, false, false, false},
        {"touching", 0.0f, false, false, true},
        {"side disabled", 5.0f, true, false, false},
        {"side linked", 5.0f, false, true, false},
    };
    for (const auto& c : cases) {
        Block* upper = AddCellBlock(0, 0);
        Block* lower = AddCellBlock(0, 36.0f + c.gap, 2);
        ConnectPoint* cell = lower->cells[0];
        // A side that is switched off or already holds a link refuses even when the cells are in
        // reach.
        if (c.disable)
            cell->topEnabled = false;
        if (c.linked)
            cell->top = lower->cells[1];
        EXPECT_EQ(cell->CanAttachTop(upper->cells[0]), c.snaps) << c.name;
        // Both directions must agree, and a vertically stacked pair never snaps sideways.
        EXPECT_EQ(upper->cells[0]->CanAttachBottom(cell), c.snaps) << c.name;
        EXPECT_FALSE(cell->CanAttachLeft(upper->cells[0])) << c.name;
        EXPECT_FALSE(cell->CanAttachRight(upper->cells[0])) << c.name;
    }
}

TEST_F(CellLinksTest, AtMostOneSideSnapsForAnyTwoCells)
{
    ConnectPoint* fixed = AddCellBlock(100, 100)->cells[0];
    Block* moving = AddCellBlock(0, 0);
    ConnectPoint* cell = moving->cells[0];
    int snapping = 0;
    // Sweeps 49 by 49 offsets in 2.5 px steps by moving the structure origin; at each spot at most
    // one side may accept.
    for (float dx = -60.0f; dx <= 60.0f; dx += 2.5f) {
        for (float dy = -60.0f; dy <= 60.0f; dy += 2.5f) {
            moving->structure->originX = 100.0f + dx;
            moving->structure->originY = 100.0f + dy;
            const int sides = fixed->CanAttachTop(cell) + fixed->CanAttachBottom(cell) +
                              fixed->CanAttachLeft(cell) + fixed->CanAttachRight(cell);
            EXPECT_LE(sides, 1) << dx << ", " << dy;
            snapping += sides;
        }
    }
    // Each side snaps within a 15 px disc around its facing position.
    EXPECT_GT(snapping, 4 * 100);
}

TEST_F(CellLinksTest, DetachThrowsSparksAlongTheSideAndFreesBothEnds)
{
    const struct {
        const char* side;
        Detach detach;
        // first is where the first seam spark lands and step the spacing: 4 px down a vertical
        // side, 10/3 px along a horizontal one.
        b2Vec2 first, step;
        ConnectPoint* ConnectPoint::*link;
        ConnectPoint* ConnectPoint::*back;
    } cases[] = {
        {"left", &ConnectPoint::DetachLeft, {130, 50}, {0, 4}, &ConnectPoint::left, &ConnectPoint::right},
        {"right", &ConnectPoint::DetachRight, {160, 50}, {0, 4}, &ConnectPoint::right, &ConnectPoint::left},
        {"top", &ConnectPoint::DetachTop, {130, 50}, {10.0f / 3.0f, 0}, &ConnectPoint::top, &ConnectPoint::bottom},
        {"bottom", &ConnectPoint::DetachBottom, {130, 86}, {10.0f / 3.0f, 0}, &ConnectPoint::bottom,
         &ConnectPoint::top},
    };
    for (const auto& c : cases) {
        const std::vector<Block*> pair = AddGroup({{100, 50}, {130, 50}}, false);
        ConnectPoint* cell = pair[1]->cells[0];
        ConnectPoint* neighbour = pair[0]->cells[0];
        // Links are set by hand whatever the geometry; sparks follow the detaching cell's own
        // side, so for the cell at (130, 50) top sparks run along y 50 and bottom ones along y 86.
        cell->*c.link = neighbour;
        neighbour->*c.back = cell;
        ClearSparks();
        (cell->*c.detach)();
        EXPECT_EQ(cell->*c.link, nullptr) << c.side;
        EXPECT_EQ(neighbour->*c.back, nullptr) << c.side;
        ExpectPoints(SparkPoints(), SeamSparks(c.first, c.step));
    }
}

TEST_F(CellLinksTest, LinkPredicatesSeeOnlyOtherBlocks)
{
    const std::vector<Block*> row = AddRow(2, 0, 0);
    Block* twoCells = AddCellBlock(0, 100, 2);
    // A link between two cells of one block, which the predicates below must not count.
    twoCells->cells[0]->AttachRight(twoCells->cells[1]);

    EXPECT_TRUE(row[0]->cells[0]->RightLinksOtherBlock());
    EXPECT_TRUE(row[1]->cells[0]->LeftLinksOtherBlock());
    EXPECT_FALSE(row[0]->cells[0]->LeftLinksOtherBlock());
    EXPECT_FALSE(row[0]->cells[0]->TopLinksOtherBlock());
    EXPECT_FALSE(row[0]->cells[0]->BottomLinksOtherBlock());
    EXPECT_FALSE(twoCells->cells[0]->RightLinksOtherBlock());
    EXPECT_FALSE(twoCells->cells[1]->LeftLinksOtherBlock());
}

// The snapping attach itself is tested with welding; a cell out of reach takes none.
TEST_F(CellLinksTest, TryAttachRefusesACellOutOfReach)
{
    Block* staying = AddCellBlock(100, 100);
    Block* far = AddCellBlock(500, 500);
    // The refused attach leaves the world as built: still two structures and no link.
    EXPECT_FALSE(far->cells[0]->TryAttach(staying->cells[0]));
    EXPECT_EQ(link.structures.size(), 2u);
    EXPECT_EQ(staying->cells[0]->bottom, nullptr);
}

}  // namespace
