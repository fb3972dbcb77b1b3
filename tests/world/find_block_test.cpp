#include <algorithm>

#include "tests/support/stand_in_world_fixture.h"
#include "world/block_colours.h"

using testworld::AddRectBlock;
using testworld::StandInWorldTest;

namespace {

class FindBlockTest : public StandInWorldTest {};

TEST_F(FindBlockTest, InsideThenNearestThenNone)
{
    Block* left = AddRectBlock(1000, 300, 2, 1, BlockColour::kRed, BlockKind::kStone);   // 1000..1060
    Block* right = AddRectBlock(1100, 300, 1, 1, BlockColour::kRed, BlockKind::kStone);  // 1100..1130
    const struct {
        float radius;
        int x, y;
        Block* expected;
    } cases[] = {
        {100, 1010, 310, left},   // inside
        {1, 1125, 330, right},    // inside, even with the editor's tiny box
        {100, 1070, 318, left},   // between: outline centres at x 1030 and 1115
        {100, 1075, 318, right},
        {100, 1030, 280, left},   // above, outside both
        {1, 1080, 318, nullptr},  // the tiny box touches nothing
        {100, 1400, 318, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gPhysics.FindBlockAt(c.radius, c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST_F(FindBlockTest, NearestByOutlineCentreThroughTheBody)
{
    // A tall block turned a quarter: its outline lies to the left of its origin.
    Block* turned = AddRectBlock(1000, 300, 1, 3, BlockColour::kRed, BlockKind::kStone,
                                 static_cast<float>(M_PI / 2));
    Block* plain = AddRectBlock(1040, 380, 1, 1, BlockColour::kRed, BlockKind::kStone);
    // Outline centre of the turned block: (1000 - 54, 300 + 15); the plain one: (1055, 398).
    EXPECT_EQ(gPhysics.FindBlockAt(100, 990, 360), turned);
    EXPECT_EQ(gPhysics.FindBlockAt(100, 1020, 360), plain);
}

TEST_F(FindBlockTest, TheHeroAloneIsNoBlock)
{
    const b2Vec2 hero = HeroBody()->GetPosition();
    EXPECT_EQ(gPhysics.FindBlockAt(100, static_cast<int>(hero.x * 100), static_cast<int>(hero.y * 100)),
              nullptr);
}

// The first hundred fixtures Box2D reports for a box.
class FirstHundred : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture* fixture) override
    {
        blocks.push_back(Physics::DataOf(fixture)->block);
        return blocks.size() < 100;
    }
    std::vector<Block*> blocks;
};

// Inside two blocks at once, or equally near two: the first one Box2D reports wins.
TEST_F(FindBlockTest, TiesGoToTheBlockBox2DReportsFirst)
{
    const struct {
        const char* name;
        float secondX;
        int x, y;
    } cases[] = {
        {"inside both", 1010, 1020, 318},
        {"equally near", 1060, 1045, 280},  // centres at x 1015 and 1075, 30 px either side
    };
    for (const auto& c : cases) {
        DeleteMap();
        AddRectBlock(1000, 300, 1, 1, BlockColour::kRed, BlockKind::kStone);
        AddRectBlock(c.secondX, 300, 1, 1, BlockColour::kRed, BlockKind::kStone);
        FirstHundred reported;
        b2AABB box;
        box.lowerBound.Set(c.x * 0.01f - 1.0f, c.y * 0.01f - 1.0f);
        box.upperBound.Set(c.x * 0.01f + 1.0f, c.y * 0.01f + 1.0f);
        gPhysics.world->QueryAABB(&reported, box);
        ASSERT_EQ(reported.blocks.size(), 2u) << c.name;
        EXPECT_EQ(gPhysics.FindBlockAt(100, c.x, c.y), reported.blocks.front()) << c.name;
    }
}

TEST_F(FindBlockTest, AtMostAHundredShapesAreLookedAt)
{
    // 120 overlapping blocks in a row, 1 px apart; every search box below covers them all,
    // so Box2D reports them in the same order whatever the probe.
    std::vector<Block*> row;
    for (int i = 0; i < 120; ++i)
        row.push_back(AddRectBlock(3000.0f + i, 300, 1, 1, BlockColour::kRed, BlockKind::kStone));
    FirstHundred reported;
    b2AABB box;
    box.lowerBound.Set(29.0f, 2.0f);
    box.upperBound.Set(32.0f, 4.0f);
    gPhysics.world->QueryAABB(&reported, box);
    ASSERT_EQ(reported.blocks.size(), 100u);
    const auto wasReported = [&](const Block* b) {
        return std::count(reported.blocks.begin(), reported.blocks.end(), b) > 0;
    };
    const auto unreported = std::find_if_not(row.begin(), row.end(), wasReported);
    ASSERT_NE(unreported, row.end());

    // Probe straight above a block Box2D reports too late: it is never the answer.
    const float probeX = (*unreported)->GetWorldX() + 15.0f;
    const int y = 280;
    Block* found = gPhysics.FindBlockAt(200, static_cast<int>(probeX), y);
    const auto distance = [&](const Block* b) { return std::fabs(b->GetWorldX() + 15.0f - probeX); };
    Block* nearestReported = *std::min_element(
        reported.blocks.begin(), reported.blocks.end(),
        [&](const Block* a, const Block* b) { return distance(a) < distance(b); });
    EXPECT_NE(found, *unreported);
    EXPECT_EQ(found, nearestReported);
}

}  // namespace
