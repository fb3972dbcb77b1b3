/*
 * Tests welding a dropped structure to resting ones through WeldNearest and Cell::TryAttach, along
 * with MergeInto and RebuildBody. A weld snaps the dropped group into line with the resting cell
 * and links the facing cells. The resting group is merged into the dropped structure, which
 * survives, its body is set upright, and converging sparks run along each seam. Welding goes on in
 * passes, so a grown group can reach further groups. The tests fix which resting blocks can take a
 * weld and the snap distance, case by case.
 */
#include <cmath>

#include "tests/support/block_helpers.h"
#include "tests/support/stand_in_world_fixture.h"

using namespace blocktest;
using testworld::StandInWorldTest;

namespace {

class WeldingTest : public StandInWorldTest {};

// Upright, with the structure's pixel origin matching its body position.
void ExpectUprightAtOrigin(const Structure* structure)
{
    EXPECT_EQ(structure->body->GetAngle(), 0.0f);
    EXPECT_NEAR(structure->originX, structure->body->GetPosition().x * 100.0f, 1e-3);
    EXPECT_NEAR(structure->originY, structure->body->GetPosition().y * 100.0f, 1e-3);
}

TEST_F(WeldingTest, NothingInReachWeldsNothing)
{
    AddCellBlock(100, 100);
    // Dropped far from the resting block and tilted 0.3 rad; with nothing to weld, the tilt must
    // stay exactly as set.
    Block* dropped = AddCellBlock(300, 300, 1, BlockColour::kRed, BlockKind::kNormal);
    dropped->structure->body->SetTransform(dropped->structure->body->GetPosition(), 0.3f);

    EXPECT_FALSE(dropped->structure->WeldNearest());
    EXPECT_EQ(link.structures.size(), 2u);
    EXPECT_TRUE(NoSparks());
    EXPECT_EQ(dropped->structure->body->GetAngle(), 0.3f);
}

// A cell dropped with its top midpoint 10 px below and 4 px right of the resting cell's
// bottom midpoint snaps under it and takes its group, whether the dropped group welds to
// its nearest or its cell attaches to the resting one.
TEST_F(WeldingTest, DroppedBlockSnapsUnderTheRestingOneAndTakesItsGroup)
{
    for (const bool welding : {true, false}) {
        SCOPED_TRACE(welding ? "welding the dropped group" : "attaching its cell");
        DeleteMap();
        ClearSparks();
        Block* resting = AddCellBlock(100, 100);
        // The resting cell's bottom is at y 136 px, so this cell's top is 10 px below it and 4 px
        // to the right.
        Block* dropped = AddCellBlock(104, 146);
        Structure* grabbed = dropped->structure;

        // Both paths must end in the same merged structure, with the dropped cell snapped to (100,
        // 136).
        EXPECT_TRUE(welding ? grabbed->WeldNearest() : resting->cells[0]->TryAttach(dropped->cells[0]));
        ASSERT_EQ(link.structures.size(), 1u);
        EXPECT_EQ(link.structures.front(), grabbed);
        EXPECT_EQ(resting->structure, grabbed);
        EXPECT_EQ(dropped->cells[0]->top, resting->cells[0]);
        EXPECT_EQ(resting->cells[0]->bottom, dropped->cells[0]);
        EXPECT_NEAR(dropped->GetWorldX(), 100.0f, 1e-3);
        EXPECT_NEAR(dropped->GetWorldY(), 136.0f, 1e-3);
        if (welding) {
            EXPECT_NEAR(BodyPoint(dropped).x, 100.0f, 1e-3);
            EXPECT_NEAR(BodyPoint(dropped).y, 136.0f, 1e-3);
            EXPECT_NEAR(BodyPoint(resting).x, 100.0f, 1e-3);
            EXPECT_NEAR(BodyPoint(resting).y, 100.0f, 1e-3);
            // Ten sparks along the horizontal seam from (100, 136) in steps of 10/3 px.
            ExpectPoints(ConvergingSparkPoints(), SeamSparks({100, 136}, {10.0f / 3.0f, 0}));
            ExpectUprightAtOrigin(grabbed);
        }
    }
}

TEST_F(WeldingTest, TiltedDropComesBackUpright)
{
    AddCellBlock(100, 100);
    Block* dropped = AddCellBlock(100, 140);
    Structure* grabbed = dropped->structure;
    // Tilted by 0.2 rad before the weld, which must leave it exactly upright.
    grabbed->body->SetTransform(grabbed->body->GetPosition(), 0.2f);

    EXPECT_TRUE(grabbed->WeldNearest());
    ExpectUprightAtOrigin(grabbed);
}

TEST_F(WeldingTest, EqualDistancesWeldTheEarlierCandidateFirst)
{
    // Above the dropped block 4 px off, and left of it 4 px off: which one comes first
    // in the map decides which seam sparks first.
    const b2Vec2 above(100, 100), left(66, 140);
    const b2Vec2 aboveSeam(100, 136), leftSeam(96, 140);
    for (const bool aboveFirst : {true, false}) {
        DeleteMap();
        ClearSparks();
        const b2Vec2 first = aboveFirst ? above : left;
        const b2Vec2 second = aboveFirst ? left : above;
        AddCellBlock(first.x, first.y);
        AddCellBlock(second.x, second.y);
        Block* dropped = AddCellBlock(100, 140);

        EXPECT_TRUE(dropped->structure->WeldNearest());
        EXPECT_EQ(link.structures.size(), 1u);
        std::vector<b2Vec2> sparks = ConvergingSparkPoints();
        // Both welds happen, so the first ten sparks belong to the seam of the block added to the
        // map first.
        ASSERT_EQ(sparks.size(), 20u);
        sparks.resize(10);
        const b2Vec2 seam = aboveFirst ? aboveSeam : leftSeam;
        // The horizontal seam's sparks step 10/3 px in x; the vertical seam's step 4 px in y.
        const b2Vec2 step = aboveFirst ? b2Vec2(10.0f / 3.0f, 0) : b2Vec2(0, 4);
        ExpectPoints(sparks, SeamSparks(seam, step));
    }
}

TEST_F(WeldingTest, EveryPairBroughtIntoLineLinksInTheSamePass)
{
    Block* resting = AddCellBlock(100, 100, 2);
    // Two-cell blocks, 3 px right of and 4 px below the resting pair.
    Block* dropped = AddCellBlock(103, 140, 2);

    EXPECT_TRUE(dropped->structure->WeldNearest());
    EXPECT_EQ(link.structures.size(), 1u);
    EXPECT_EQ(dropped->cells[0]->top, resting->cells[0]);
    EXPECT_EQ(dropped->cells[1]->top, resting->cells[1]);
    // Both cell pairs link in the one pass, ten sparks for each seam.
    EXPECT_EQ(link.convergingSparks.size(), 20u);
    EXPECT_NEAR(BodyPoint(dropped).x, 100.0f, 1e-3);
    EXPECT_NEAR(BodyPoint(dropped).y, 136.0f, 1e-3);
}

TEST_F(WeldingTest, GrownGroupReachesFurtherGroupsInLaterPasses)
{
    Block* first = AddCellBlock(0, 0, 2);
    // The first group spans x 0 to 60 px, so this cell is 4 px beyond its right cell.
    Block* further = AddCellBlock(64, 0);    // 4 px right of the first group, not welded to it
    Block* dropped = AddCellBlock(2, 40, 2);

    EXPECT_TRUE(dropped->structure->WeldNearest());
    ASSERT_EQ(link.structures.size(), 1u);
    EXPECT_EQ(first->structure, dropped->structure);
    EXPECT_EQ(further->structure, dropped->structure);
    // Only after the first weld brings the first block into the group can its right cell reach the
    // further block in a later pass.
    EXPECT_EQ(first->cells[1]->right, further->cells[0]);
    EXPECT_EQ(dropped->cells[0]->top, first->cells[0]);
    EXPECT_EQ(dropped->cells[1]->top, first->cells[1]);
}

TEST_F(WeldingTest, OnlyRestingNormalBlocksTakeAWeld)
{
    // Only resting blocks of the normal kind, blue or red, accept the dropped ghost; stone, goal
    // and ghost do not.
    const struct {
        const char* name;
        uint32_t colour;
        int kind;
        bool welds;
    } cases[] = {
        {"stone", BlockColour::kStone, BlockKind::kStone, false},
        {"goal", BlockColour::kGreen, BlockKind::kGoal, false},
        {"ghost", BlockColour::kGreen, BlockKind::kGhost, false},
        {"blue", BlockColour::kBlue, BlockKind::kNormal, true},
        {"red", BlockColour::kRed, BlockKind::kNormal, true},
    };
    for (const auto& c : cases) {
        DeleteMap();
        AddCellBlock(100, 100, 1, c.colour, c.kind);
        Block* dropped = AddCellBlock(100, 140, 1, BlockColour::kGreen, BlockKind::kGhost);
        EXPECT_EQ(dropped->structure->WeldNearest(), c.welds) << c.name;
        EXPECT_EQ(link.structures.size(), c.welds ? 1u : 2u) << c.name;
    }
}

TEST_F(WeldingTest, DroppedStoneOrGoalWeldsNothing)
{
    // A dropped stone or goal welds to nothing, even onto a red normal block.
    for (const int kind : {BlockKind::kStone, BlockKind::kGoal}) {
        DeleteMap();
        AddCellBlock(100, 100);
        Block* dropped = AddCellBlock(100, 140, 1, BlockColour::kGreen, kind);
        EXPECT_FALSE(dropped->structure->WeldNearest()) << kind;
    }
}

// A cell dropped under a resting one welds when the facing side midpoints, (115, 136) and
// the dropped cell's top middle, lie less than 15 px apart, and only then.
TEST_F(WeldingTest, WeldsOnlyWithinTheSnapDistance)
{
    // Welds only when √(dx² + dy²) is strictly below 15: (9, 12) is exactly 15 and fails, (10.6,
    // 10.6) is 14.99 and welds, (10.62, 10.62) is 15.02 and fails.
    const struct {
        float dx, dy;
        bool welds;
    } cases[] = {
        {0, 15, false},       {0, 14.99f, true},        {0, 15.01f, false},    {9, 12, false},
        {9, 11.99f, true},    {12, 9, false},           {11.99f, 9, true},     {12.01f, 9, false},
        {10.6f, 10.6f, true}, {10.62f, 10.62f, false},  {0.1f, 14.99f, true},  {0, 0, true},
        {-14.9f, 0, true},    {0, -15.5f, false},
    };
    for (const auto& c : cases) {
        DeleteMap();
        Block* resting = AddCellBlock(100, 100);
        Block* dropped = AddCellBlock(100 + c.dx, 136 + c.dy);
        EXPECT_EQ(dropped->structure->WeldNearest(), c.welds) << c.dx << ", " << c.dy;
        EXPECT_EQ(link.structures.size(), c.welds ? 1u : 2u) << c.dx << ", " << c.dy;
        EXPECT_EQ(resting->structure == dropped->structure, c.welds) << c.dx << ", " << c.dy;
    }
}

TEST_F(WeldingTest, MergeHandsBlocksOverKeepingTheirPlaces)
{
    Block* leaving = AddCellBlock(40, 60);
    Block* staying = AddCellBlock(200, 10);
    Structure* receiver = staying->structure;
    // Merging moves the block into the receiver without moving it on screen, and the receiver's
    // origin stays where it was.
    leaving->structure->MergeInto(receiver);

    EXPECT_EQ(link.structures.size(), 1u);
    EXPECT_EQ(leaving->structure, receiver);
    EXPECT_EQ(receiver->blocks.size(), 2u);
    EXPECT_NE(leaving->shape, nullptr);
    EXPECT_EQ(leaving->GetWorldX(), 40.0f);
    EXPECT_EQ(leaving->GetWorldY(), 60.0f);
    EXPECT_EQ(receiver->originX, 200.0f);
}

TEST_F(WeldingTest, RebuildPutsTheOriginOnTheCentreOfMassAndKeepsEverythingInPlace)
{
    // A free group, and an anchored one whose body the step has made static.
    for (const bool anchored : {false, true}) {
        DeleteMap();
        const std::vector<Block*> row = AddRow(3, 100, 100, 0.4f);
        Structure* structure = row[0]->structure;
        if (anchored) {
            row[1]->SetColour(BlockColour::kBlue);
            testworld::AdvanceFrame(1.0 / 60.0);
            gPhysics.Step();
            ASSERT_EQ(structure->body->GetType(), b2_staticBody);
        }
        std::vector<b2Vec2> before;
        for (const Block* block : row)
            before.push_back(BodyPoint(block));

        // RebuildBody keeps the angle, puts the body origin on the centre of mass (local centre
        // zero), and leaves every block where it was.
        structure->RebuildBody();
        EXPECT_EQ(structure->body->GetAngle(), 0.4f) << anchored;
        EXPECT_NEAR(structure->body->GetLocalCenter().x, 0.0f, 1e-5) << anchored;
        EXPECT_NEAR(structure->body->GetLocalCenter().y, 0.0f, 1e-5) << anchored;
        for (size_t i = 0; i < row.size(); ++i) {
            EXPECT_NEAR(BodyPoint(row[i]).x, before[i].x, 1e-2) << anchored << " block " << i;
            EXPECT_NEAR(BodyPoint(row[i]).y, before[i].y, 1e-2) << anchored << " block " << i;
        }
    }
}

}  // namespace
