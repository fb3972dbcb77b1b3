/*
 * Checks what a structure queues for drawing: each Draw pushes sketch lines into the renderer's
 * queue for visible cell sides and sloped outline edges, each with a texture row and a shade.
 * Blocks are built by hand through MakeBlock, which lays cells side by side and links neighbours,
 * then registered in the game state before drawing. Queued copies the queue and empties it, so
 * each read sees only the draw just made. The last tests drive the clock and check that texture
 * rows reroll only after a tenth of a second, judged against the time reading handed to Draw when
 * one is given.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/view.h"
#include "tests/support/world_fixture.h"
#include "world/block_colours.h"

namespace {

using namespace BlockColour;

// One queued sketch line as read back; row is its texture row and colour its shade.
struct Line {
    float x1, y1, x2, y2;
    int row;
    uint32_t colour;
};

// Cell side flags, in the order of the shape table: top, bottom, left, right.
struct Sides {
    bool top, bottom, left, right;
};

class OutlineQueueTest : public testworld::WorldTest {
protected:
    // A block of cells in a row at (x, y) on the structure, with the outline given
    // (block-local) and neighbouring cells linked.
    static Block* MakeBlock(Structure* structure, float x, float y, uint32_t colour, int kind,
                            const std::vector<Sides>& cells, const std::vector<BoundPoint>& outline)
    {
        Block* block = new Block(structure, colour, x, y, kind);
        ConnectPoint* previous = nullptr;
        for (size_t i = 0; i < cells.size(); ++i) {
            ConnectPoint* cell = new ConnectPoint(block);
            cell->SetOffset(static_cast<int>(i) * ConnectPoint::kWidth, 0);
            // SetSides takes left, top, right, bottom, unlike the Sides field order, so fields are
            // passed by name.
            cell->SetSides(cells[i].left, cells[i].top, cells[i].right, cells[i].bottom);
            if (previous != nullptr)
                Link(previous, cell);
            previous = cell;
        }
        for (const BoundPoint& point : outline)
            block->AddBoundPoint(point.x, point.y);
        return block;
    }

    static void Link(ConnectPoint* leftCell, ConnectPoint* rightCell)
    {
        leftCell->right = rightCell;
        rightCell->left = leftCell;
    }

    static Structure* Register(Structure* structure)
    {
        gGameState.AddStructure(structure, 0.0f);
        return structure;
    }

    static std::vector<BoundPoint> Rectangle(float width)
    {
        return {{0, 0}, {width, 0}, {width, 36}, {0, 36}};
    }

    static std::vector<Line> Queued()
    {
        std::vector<Line> lines;
        for (const Renderer::SketchLine& line : gRenderer.queues.sketchLines)
            lines.push_back({line.x1, line.y1, line.x2, line.y2, line.textureRow, line.colour});
        // Emptying the queue keeps draws apart; calling Queued and ignoring the result drops
        // leftovers.
        gRenderer.queues.sketchLines.clear();
        return lines;
    }

    // Queued lines lying on the vertical x = at.
    static int VerticalLinesAt(const std::vector<Line>& lines, float at)
    {
        int count = 0;
        for (const Line& line : lines)
            count += line.x1 == at && line.x2 == at ? 1 : 0;
        return count;
    }
};

TEST_F(OutlineQueueTest, RectangleQueuesItsCellSidesButNoOutlineEdge)
{
    // A two-cell rectangle: cell 0 top, bottom, left; cell 1 top, bottom, right.
    Structure* structure = new Structure;
    // Four horizontal sides plus the outer left and right ones make six lines.
    MakeBlock(structure, 200, 300, kGreen, 2, {{true, true, true, false}, {true, true, false, true}}, Rectangle(60));
    Register(structure)->Draw();
    const std::vector<Line> lines = Queued();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(VerticalLinesAt(lines, 230), 0);  // the inner seam is linked and of one colour
    EXPECT_EQ(VerticalLinesAt(lines, 200), 1);
    EXPECT_EQ(VerticalLinesAt(lines, 260), 1);
    for (const Line& line : lines) {
        EXPECT_EQ(line.colour, 0xFF000000u);
        EXPECT_GE(line.row, 0);
        EXPECT_LE(line.row, 7);
    }
}

TEST_F(OutlineQueueTest, RampQueuesItsSlopeWithTheBlocksRow)
{
    // Slope on top over three cells: flat over cell 0, then down to the bottom right.
    Structure* structure = new Structure;
    Block* ramp = MakeBlock(structure, 100, 400, kRed, 2,
                            {{true, true, true, false}, {false, true, false, false}, {false, true, false, false}},
                            {{0, 0}, {30, 0}, {90, 36}, {0, 36}});
    // The local slope (30, 0) to (90, 36) becomes (130, 400) to (190, 436) at the block's (100,
    // 400); only diagonal lines are counted.
    Register(structure)->Draw();
    int slopes = 0;
    for (const Line& line : Queued()) {
        if (line.x1 != line.x2 && line.y1 != line.y2) {
            ++slopes;
            EXPECT_FLOAT_EQ(line.x1, 130);
            EXPECT_FLOAT_EQ(line.y1, 400);
            EXPECT_FLOAT_EQ(line.x2, 190);
            EXPECT_FLOAT_EQ(line.y2, 436);
            EXPECT_EQ(line.row, ramp->textureFrame);
        }
    }
    EXPECT_EQ(slopes, 1);
}

TEST_F(OutlineQueueTest, SeamBetweenWeldedBlocksShowsOnceWhereColoursDiffer)
{
    const struct {
        uint32_t rightColour;
        int seams;
    } cases[] = {{kRed, 1}, {kGreen, 0}};
    for (const auto& c : cases) {
        Structure* structure = new Structure;
        const Sides single = {true, true, true, true};
        // Two single-cell blocks at x 500 and 530 in one structure, welded along x 530 after being
        // built.
        Block* a = MakeBlock(structure, 500, 300, kGreen, 2, {single}, Rectangle(30));
        Block* b = MakeBlock(structure, 530, 300, c.rightColour, 2, {single}, Rectangle(30));
        Link(a->cells[0], b->cells[0]);
        Register(structure)->Draw();
        // A green-red seam is drawn once, a green-green one not at all.
        EXPECT_EQ(VerticalLinesAt(Queued(), 530), c.seams) << std::hex << c.rightColour;
    }
}

TEST_F(OutlineQueueTest, HoveredUpperCellShowsItsBottomAndTheLowerCellItsTopOnlyOnAColourChange)
{
    const struct {
        uint32_t lowerColour;
        int seamLines;  // lines on y = 336
    } cases[] = {{kBlue, 1}, {kRed, 2}};
    for (const auto& c : cases) {
        Structure* structure = new Structure;
        const Sides single = {true, true, true, true};
        Block* upper = MakeBlock(structure, 700, 300, kBlue, 2, {single}, Rectangle(30));
        Block* lower = MakeBlock(structure, 700, 336, c.lowerColour, 2, {single}, Rectangle(30));
        upper->cells[0]->bottom = lower->cells[0];
        lower->cells[0]->top = upper->cells[0];
        // Hovered is global, so it is cleared at the end of each case.
        gGameState.hovered = upper;
        upper->tint = 1.5f;
        Register(structure)->Draw();
        int seamLines = 0;
        for (const Line& line : Queued()) {
            if (line.y1 == 336 && line.y2 == 336) {
                ++seamLines;
            }
        }
        // Both blue: only the hovered upper cell's bottom lies on y 336; a red lower cell adds its
        // own top.
        EXPECT_EQ(seamLines, c.seamLines) << std::hex << c.lowerColour;
        gGameState.hovered = nullptr;
    }
}

TEST_F(OutlineQueueTest, StoneShowsEverySideInBlackAndItsOutlineInRowSeven)
{
    Structure* structure = new Structure;
    const Sides all = {true, true, true, true};
    MakeBlock(structure, 300, 200, kStone, 0, {all, all}, {{0, 0}, {60, 0}, {60, 36}, {0, 36}});
    // A second stone block with a sloped outline.
    MakeBlock(structure, 500, 100, kStone, 0, {all}, {{0, 0}, {30, 0}, {30, 36}, {0, 20}});
    Register(structure)->Draw();
    const std::vector<Line> lines = Queued();
    EXPECT_EQ(VerticalLinesAt(lines, 330), 2);  // both sides of the linked inner seam
    int outlineEdges = 0;
    for (const Line& line : lines) {
        EXPECT_EQ(line.colour, 0xFF000000u);
        // Only the second block's (30, 36) to (0, 20) edge is diagonal, and stone draws it in row
        // 7.
        if (line.x1 != line.x2 && line.y1 != line.y2) {
            ++outlineEdges;
            EXPECT_EQ(line.row, 7);
        }
    }
    EXPECT_EQ(outlineEdges, 1);
}

TEST_F(OutlineQueueTest, LinesTakeTheBlocksShade)
{
    const struct {
        int kind;
        float tint;
        uint32_t shade;
    } cases[] = {{1, 0.5f, 0x7F000000}, {2, 1.5f, 0xFF7F7F7F}, {2, 1.0f, 0xFF000000}};
    for (const auto& c : cases) {
        Structure* structure = new Structure;
        Block* block = MakeBlock(structure, 100, 100, kYellow, c.kind, {{true, true, true, true}}, Rectangle(30));
        block->tint = c.tint;
        Register(structure)->Draw();
        const std::vector<Line> lines = Queued();
        // A single cell with all four sides and a rectangle outline queues exactly its four sides.
        ASSERT_EQ(lines.size(), 4u);
        for (const Line& line : lines)
            EXPECT_EQ(line.colour, c.shade) << c.kind << " " << c.tint;
        // Tears down this case's structure and empties the list, so the next case's front() is the
        // one it just registered.
        gGameState.structures.front()->DestroyBody();
        for (Block* b : gGameState.structures.front()->blocks)
            delete b;
        delete gGameState.structures.front();
        gGameState.structures.clear();
    }
}

TEST_F(OutlineQueueTest, RowsHoldForATenthOfASecondAndHiddenBlocksKeepTheirs)
{
    Structure* structure = new Structure;
    Block* block = MakeBlock(structure, 100, 100, kWhite, 2, {{true, true, true, true}},
                             {{0, 0}, {30, 0}, {30, 36}, {0, 20}});
    Register(structure);
    // 0.2 s after registering, the first draw rolls the row and stamps the block.
    testworld::AdvanceClock(0.2);
    structure->Draw();
    const int64_t rolled = block->frameStamp;
    const std::vector<Line> first = Queued();
    testworld::AdvanceClock(0.05);
    structure->Draw();
    const std::vector<Line> second = Queued();
    // Only 0.05 s later, rows and stamp must be unchanged.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i].row, second[i].row);
    EXPECT_EQ(block->frameStamp, rolled);

    // 0.16 s after the roll, past the tenth of a second, the stamp moves on.
    testworld::AdvanceClock(0.11);
    structure->Draw();
    EXPECT_GT(block->frameStamp, rolled);
    Queued();

    // Out of view: nothing queued, nothing rolled.
    gView.cameraX = 2000;
    // Half a second is well past the hold, so an unchanged stamp shows that off-screen blocks skip
    // the roll.
    testworld::AdvanceClock(0.5);
    const int64_t stamp = block->frameStamp;
    structure->Draw();
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(block->frameStamp, stamp);
}

TEST_F(OutlineQueueTest, EveryBlockOfAFrameRollsAgainstTheFramesOneClockReading)
{
    Structure* first = new Structure;
    Block* a = MakeBlock(first, 100, 100, kGreen, 2, {{true, true, true, true}}, Rectangle(30));
    Structure* second = new Structure;
    Block* b = MakeBlock(second, 300, 100, kRed, 2, {{true, true, true, true}}, Rectangle(30));
    Register(first);
    Register(second);
    // Readings are in nanoseconds: start is one second past the fake clock, and the cases offer 90
    // ms and 110 ms around the 100 ms hold.
    const int64_t start = testworld::gFakeNow + 1'000'000'000;
    // The live clock runs far ahead: only the reading handed in counts.
    testworld::AdvanceClock(5.0);
    for (Structure* structure : {first, second})
        structure->Draw(start);
    for (Block* block : {a, b}) {
        EXPECT_EQ(block->frameStamp, start);
        EXPECT_EQ(block->cells.front()->seamStamp, start);
    }
    const struct {
        int64_t after;
        bool rolls;
    } cases[] = {{90'000'000, false}, {110'000'000, true}};
    for (const auto& c : cases) {
        for (Structure* structure : {first, second})
            structure->Draw(start + c.after);
        for (Block* block : {a, b}) {
            EXPECT_EQ(block->frameStamp, c.rolls ? start + c.after : start) << c.after;
            EXPECT_EQ(block->cells.front()->seamStamp, c.rolls ? start + c.after : start) << c.after;
        }
    }
    Queued();
}

}  // namespace
