/*
 * Tests GameState's block editing on the WorldTest fixture: adding blocks of each shape, the
 * colour drawn for a new block, refusing bad shapes, the block cap and the crowded-spot check, the
 * default map, detaching structures, deleting the hovered group, and cycling colours. Each test
 * calls gGameState directly. It then reads the results back from the newest structure, gPhysics's
 * shape list, the particle list, the log file and the screen messages. Tests with several cases
 * clear the map between cases (ReleaseMap or ResetState) so that counts start from what each case
 * builds.
 */
#include <box2d/b2_body.h>

#include "platform/random.h"
#include "tests/support/block_helpers.h"

using namespace blocktest;
using testworld::WorldTest;

namespace {

class BlockEditingTest : public WorldTest {};

// The test expects AddBlock to index this table with Rand() % 5, so a draw of 3 must give kYellow.
const uint32_t kDrawOrder[] = {BlockColour::kGreen, BlockColour::kRed, BlockColour::kWhite, BlockColour::kYellow,
                               BlockColour::kBlue};

// Reads the first block of the last structure, so it relies on a successful AddBlock appending its
// new one-block structure at the back; calling it with no structures would take back() of an empty
// list.
Block* NewestBlock()
{
    return gGameState.structures.back()->blocks.front();
}

// Expected enabled sides of one cell, in the same order as the aggregate initialisers below, so
// {1, 1, 1, 0} means every side but the right.
struct Flags {
    bool top, bottom, left, right;
};

TEST_F(BlockEditingTest, FiveShapes)
{
    // Each cell is 30 px wide and 36 tall, so an outline spans 30 * n across; type 1 with n = 3
    // has a 30 px top edge and a 90 px bottom edge, a slope, and only its first cell keeps its
    // left side enabled.
    const struct {
        int type, n;
        std::vector<BoundPoint> outline;
        std::vector<Flags> cells;
    } cases[] = {
        {0, 1, {{0, 0}, {30, 0}, {30, 36}, {0, 36}}, {{1, 1, 1, 1}}},
        {0, 3, {{0, 0}, {90, 0}, {90, 36}, {0, 36}}, {{1, 1, 1, 0}, {1, 1, 0, 0}, {1, 1, 0, 1}}},
        {1, 1, {{0, 0}, {30, 0}, {30, 36}, {0, 36}}, {{1, 1, 1, 0}}},
        {1, 3, {{0, 0}, {30, 0}, {90, 36}, {0, 36}}, {{1, 1, 1, 0}, {0, 1, 0, 0}, {0, 1, 0, 0}}},
        {2, 3, {{0, 0}, {90, 0}, {30, 36}, {0, 36}}, {{1, 1, 1, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}}},
        {3, 1, {{0, 0}, {30, 0}, {30, 36}, {0, 36}}, {{1, 1, 0, 1}}},
        {3, 3, {{60, 0}, {90, 0}, {90, 36}, {0, 36}}, {{0, 1, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 1}}},
        {4, 2, {{0, 0}, {60, 0}, {60, 36}, {30, 36}}, {{1, 0, 0, 0}, {1, 1, 0, 1}}},
        {4, 4, {{0, 0}, {120, 0}, {120, 36}, {90, 36}}, {{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 1}}},
    };
    // Each at a place of its own: new blocks do not heap up.
    float x = 40;
    for (const auto& c : cases) {
        // The first block goes at x = 190, and each later one 150 px on, which is more than the
        // widest outline here (120 px).
        x += 150;
        gGameState.AddBlock(c.type, c.n, x, 60);
        const Block* block = NewestBlock();
        const std::string name = std::to_string(c.type) + "x" + std::to_string(c.n);
        EXPECT_EQ(block->kind, BlockKind::kNormal) << name;
        EXPECT_EQ(block->GetWorldX(), x) << name;
        EXPECT_EQ(block->GetWorldY(), 60.0f) << name;
        EXPECT_NE(block->shape, nullptr) << name;
        // A freshly added block's body starts unrotated whatever its shape.
        EXPECT_EQ(block->structure->body->GetAngle(), 0.0f) << name;
        ASSERT_EQ(block->outline.size(), c.outline.size()) << name;
        for (size_t i = 0; i < c.outline.size(); ++i) {
            EXPECT_EQ(block->outline[i].x, c.outline[i].x) << name << " vertex " << i;
            EXPECT_EQ(block->outline[i].y, c.outline[i].y) << name << " vertex " << i;
        }
        ASSERT_EQ(block->cells.size(), c.cells.size()) << name;
        for (size_t k = 0; k < c.cells.size(); ++k) {
            const ConnectPoint* cell = block->cells[k];
            const std::string at = name + " cell " + std::to_string(k);
            // Cells lie in one row at local x = 30 * k, so cell 2 sits at 60.
            EXPECT_EQ(cell->x, static_cast<int>(30 * k)) << at;
            EXPECT_EQ(cell->y, 0) << at;
            EXPECT_EQ(cell->topEnabled, c.cells[k].top) << at;
            EXPECT_EQ(cell->bottomEnabled, c.cells[k].bottom) << at;
            EXPECT_EQ(cell->leftEnabled, c.cells[k].left) << at;
            EXPECT_EQ(cell->rightEnabled, c.cells[k].right) << at;
            // Cells within a block are linked left and right in order, the end cells have null
            // outer links, and a new block has no vertical links.
            EXPECT_EQ(cell->left, k == 0 ? nullptr : block->cells[k - 1]) << at;
            EXPECT_EQ(cell->right, k + 1 == c.cells.size() ? nullptr : block->cells[k + 1]) << at;
            EXPECT_EQ(cell->top, nullptr) << at;
            EXPECT_EQ(cell->bottom, nullptr) << at;
        }
    }
    // Adding blocks must not emit particles.
    EXPECT_TRUE(gParticleSystem.particles.empty());
}

TEST_F(BlockEditingTest, ColourIsDrawnFromTheFiveInTableOrder)
{
    // Draws once to learn what Rand gives after this seed, then reseeds, so the colour is right
    // only if AddBlock's colour comes from its first draw after seeding; blocks sit 40 px apart so
    // none is refused.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SeedRand(seed);
        const int drawn = Rand() % 5;
        SeedRand(seed);
        gGameState.AddBlock(0, 1, 40.0f * seed, 0);
        EXPECT_EQ(NewestBlock()->colour, kDrawOrder[drawn]) << seed;
    }
}

TEST_F(BlockEditingTest, UnknownShapeOrLengthAddsNothing)
{
    const struct {
        int type, n;
        const char* line;
    } cases[] = {
        {5, 2, "ERROR: Unknown Block Type 5"},
        {-1, 2, "ERROR: Unknown Block Type -1"},
        {0, 0, "ERROR: Block of 0 cells"},
    };
    // A block already in place means a count of 1 afterwards shows that no bad call added a
    // structure or a shape.
    AddCellBlock(0, 0);
    for (const auto& c : cases) {
        gGameState.AddBlock(c.type, c.n, 100, 100);
        EXPECT_EQ(gGameState.structures.size(), 1u) << c.line;
        EXPECT_EQ(gPhysics.blockShapes.size(), 1u) << c.line;
        // Each case's message must appear exactly once in the log.
        EXPECT_EQ(Occurrences(LogFile(), c.line), 1) << c.line;
    }
}

TEST_F(BlockEditingTest, CapLetsThe651stBlockInButNotThe652nd)
{
    // Rows of 100 blocks, 40 px apart both ways: block 150 lands at (2000, 40), so no block lies
    // on another and only the cap can refuse one.
    for (int i = 0; i < 650; ++i)
        gGameState.AddBlock(0, 1, 40.0f * (i % 100), 40.0f * (i / 100));
    ASSERT_EQ(gPhysics.blockShapes.size(), 650u);
    // The 651st block is still taken without a message; only the 652nd hits the cap, adds neither
    // a structure nor a shape, and shows the message once.
    gGameState.AddBlock(0, 1, 0, 500);
    EXPECT_EQ(gPhysics.blockShapes.size(), 651u);
    EXPECT_EQ(ScreenCount("Block cap reached. No new blocks allowed."), 0);

    gGameState.AddBlock(0, 1, 0, 600);
    EXPECT_EQ(gPhysics.blockShapes.size(), 651u);
    EXPECT_EQ(gGameState.structures.size(), 651u);
    EXPECT_EQ(ScreenCount("Block cap reached. No new blocks allowed."), 1);
}

// A heap at the block menu's spot refuses the next block there; blocks merely touching
// the spot, or pressed into it by a pixel as settled blocks are, leave room.
TEST_F(BlockEditingTest, OnlyBlocksLyingOnTheNewBlocksSpotTakeItsRoom)
{
    // The new block's bottom edge is at 336, so a heap at y = 264 only touches it (264 + 36 =
    // 300), y = 265 overlaps it by 1 px and still leaves room, and y = 282 overlaps it by 18 px
    // and is refused.
    const char* const refusal = "No room for a new block here. Drag some blocks away or move the view.";
    // The new block: four cells, 120 x 36 at (500, 300).
    const struct {
        const char* name;
        float x, y;  // of each block of the heap, four cells like the new one
        bool room;
    } cases[] = {
        {"flush above", 500, 264, true},
        {"flush below", 500, 336, true},
        {"flush on the left", 380, 300, true},
        {"flush on the right", 620, 300, true},
        {"pressed a pixel in from above", 500, 265, true},
        {"pressed a pixel in from below", 500, 335, true},
        {"on the spot", 500, 300, false},
        {"half a block in from above", 500, 282, false},
        {"half a block in from below", 500, 318, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the previous case's heap so that the counts below are 20 heap blocks, plus one if
        // the new block is taken.
        ResetState();
        // Deeper than any heap the block menu may build at one spot.
        for (int i = 0; i < 20; ++i)
            AddCellBlock(c.x, c.y, 4);
        gGameState.AddBlock(0, 4, 500, 300);
        // The refusal message is shown exactly once when the block is refused, and never when it
        // is added.
        EXPECT_EQ(gGameState.structures.size(), c.room ? 21u : 20u);
        EXPECT_EQ(ScreenCount(refusal), c.room ? 0 : 1);
    }
}

TEST_F(BlockEditingTest, DefaultMapIsTwoBrickedRows)
{
    // Every structure holds one four-cell block (outline corner at 120, 36), so 60 structures give
    // 240 cells; the lower row lies at y = 732 and the upper row at 696 = 732 - 36, shifted 60 px
    // left, half a block, like bricks.
    gGameState.BuildDefaultMap();
    ASSERT_EQ(gGameState.structures.size(), 60u);
    size_t cells = 0;
    for (const Structure* structure : gGameState.structures) {
        ASSERT_EQ(structure->blocks.size(), 1u);
        const Block* block = structure->blocks.front();
        cells += block->cells.size();
        EXPECT_EQ(block->outline[2].x, 120.0f);
        EXPECT_EQ(block->outline[2].y, 36.0f);
    }
    EXPECT_EQ(cells, 240u);
    const Block* lowerFirst = gGameState.structures.front()->blocks.front();
    // The second structure is the first block of the upper row, so the rows' blocks alternate in
    // the list; the last upper block at 3420 = -60 + 29 * 120 fits 30 blocks per row, 120 px
    // apart.
    const Block* upperFirst = (*std::next(gGameState.structures.begin()))->blocks.front();
    const Block* upperLast = gGameState.structures.back()->blocks.front();
    EXPECT_EQ(lowerFirst->GetWorldX(), 0.0f);
    EXPECT_EQ(lowerFirst->GetWorldY(), 732.0f);
    EXPECT_EQ(upperFirst->GetWorldX(), -60.0f);
    EXPECT_EQ(upperFirst->GetWorldY(), 696.0f);
    EXPECT_EQ(upperLast->GetWorldX(), 3420.0f);
}

// Removal detaches the structure: its body and its blocks' shapes are cleared, but the blocks stay
// in it and the pointer is reused afterwards; removing it a second time returns false.
TEST_F(BlockEditingTest, RemoveStructureTakesItOutWithoutDeletingIt)
{
    Block* block = AddCellBlock(0, 0);
    Structure* structure = block->structure;
    EXPECT_TRUE(gGameState.RemoveStructure(structure));
    EXPECT_TRUE(gGameState.structures.empty());
    EXPECT_EQ(structure->body, nullptr);
    EXPECT_EQ(block->shape, nullptr);
    EXPECT_EQ(structure->blocks.front(), block);
    EXPECT_FALSE(gGameState.RemoveStructure(structure));

    // Reattaching appends the structure at the back and builds a new body at the given angle, with
    // new shapes.
    gGameState.AddStructure(structure, 0.25f);
    EXPECT_EQ(gGameState.structures.back(), structure);
    EXPECT_EQ(structure->body->GetAngle(), 0.25f);
    EXPECT_NE(block->shape, nullptr);
}

TEST_F(BlockEditingTest, DeleteTakesTheHoveredBlocksWholeGroup)
{
    // The group is deleted only in sandbox or editor mode while nothing is being dragged.
    const struct {
        const char* name;
        bool sandbox, editor;
        GameState::DragState dragState;
        bool deletes;
    } cases[] = {
        {"sandbox", true, false, GameState::kNotDragging, true},
        {"editor", false, true, GameState::kNotDragging, true},
        {"game", false, false, GameState::kNotDragging, false},
        {"sandbox during a drag", true, false, GameState::kDragging, false},
    };
    for (const auto& c : cases) {
        gGameState.ReleaseMap();
        // A welded row of three blocks forms one structure; deleting while its middle block is
        // hovered removes all three shapes, leaving 1 of 4, and clears hovered.
        const std::vector<Block*> group = AddRow(3, 100, 100);
        AddCellBlock(400, 100);
        gGameState.sandbox = c.sandbox;
        gGameState.editorMode = c.editor;
        gGameState.dragState = c.dragState;
        gGameState.hovered = group[1];

        gGameState.DeleteHovered();
        EXPECT_EQ(gGameState.structures.size(), c.deletes ? 1u : 2u) << c.name;
        EXPECT_EQ(gPhysics.blockShapes.size(), c.deletes ? 1u : 4u) << c.name;
        EXPECT_EQ(gGameState.hovered, c.deletes ? nullptr : group[1]) << c.name;
    }
    // Leaves the fixture not dragging after the last case set kDragging.
    gGameState.dragState = GameState::kNotDragging;
}

TEST_F(BlockEditingTest, SpaceCyclesTheHoveredColour)
{
    Block* block = AddCellBlock(0, 0, 1, BlockColour::kRed);
    gGameState.hovered = block;
    gGameState.sandbox = true;
    // The cycle order here differs from kDrawOrder: from red it goes green, white, blue, yellow,
    // back to red.
    const uint32_t cycle[] = {BlockColour::kGreen, BlockColour::kWhite, BlockColour::kBlue, BlockColour::kYellow,
                              BlockColour::kRed};
    for (const uint32_t next : cycle) {
        gGameState.CycleColour();
        EXPECT_EQ(block->colour, next);
    }
    // A ghost block still cycles: red goes to green.
    block->kind = BlockKind::kGhost;
    gGameState.CycleColour();
    EXPECT_EQ(block->colour, BlockColour::kGreen);
}

TEST_F(BlockEditingTest, SpaceLeavesStoneGoalOddColoursAndTheGameAlone)
{
    // In each case CycleColour must leave the colour unchanged: stone or goal blocks, a colour
    // that is not one of the five, or game mode (neither sandbox nor editor).
    const struct {
        const char* name;
        int kind;
        uint32_t colour;
        bool sandbox, editor;
    } cases[] = {
        {"stone", BlockKind::kStone, BlockColour::kRed, true, false},
        {"goal", BlockKind::kGoal, BlockColour::kRed, false, true},
        {"not one of the five", BlockKind::kNormal, 0x123456, true, false},
        {"game mode", BlockKind::kNormal, BlockColour::kRed, false, false},
    };
    for (const auto& c : cases) {
        Block* block = AddCellBlock(0, 0, 1, c.colour, c.kind);
        gGameState.hovered = block;
        gGameState.sandbox = c.sandbox;
        gGameState.editorMode = c.editor;
        gGameState.CycleColour();
        EXPECT_EQ(block->colour, c.colour) << c.name;
    }
}

}  // namespace
