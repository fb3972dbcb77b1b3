/*
 * Tests how blocks, structures and the hero are registered with gPhysics. Each block outline
 * becomes a polygon fixture on its structure's body and is listed in blockShapes; each structure
 * body is listed in structureBodies. Back-pointers are found through Physics::DataOf and
 * StructureOf. Duplicate registrations and repeated deregistrations are reported on screen
 * (ScreenCount) and in the log (LogFile), and each test pins which of the two receives a message.
 * Outlines Box2D cannot build leave the body with no fixtures, and Clear, RebuildPhysics and
 * ResetHero are checked for what they remove, reset or keep.
 */
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "tests/support/world_fixture.h"
#include "world/block_colours.h"

using testworld::AddRectBlock;
using testworld::WorldTest;

namespace {

class RegistrationTest : public WorldTest {};

TEST_F(RegistrationTest, BlockBecomesAPolygonOnItsStructuresBody)
{
    // Origin (300, 200) px puts the body at (3, 2) m; two cells span 60 by 36 px, giving area and
    // mass 0.6 × 0.36.
    Block* block = AddRectBlock(300, 200, 2, 1, BlockColour::kRed, BlockKind::kNormal);
    Structure* structure = block->structure;
    ASSERT_NE(structure->body, nullptr);
    ASSERT_NE(block->shape, nullptr);
    EXPECT_EQ(block->shape->GetBody(), structure->body);
    EXPECT_EQ(Physics::DataOf(block->shape)->block, block);
    EXPECT_EQ(Physics::DataOf(block->shape)->hero, nullptr);
    EXPECT_EQ(Physics::StructureOf(structure->body), structure);
    EXPECT_EQ(structure->body->GetPosition(), b2Vec2(3.0f, 2.0f));
    EXPECT_EQ(structure->body->GetType(), b2_dynamicBody);
    EXPECT_FLOAT_EQ(structure->body->GetMass(), 0.6f * 0.36f);
    EXPECT_EQ(gPhysics.blockShapes.size(), 1u);
    EXPECT_EQ(gPhysics.structureBodies.size(), 1u);
    // The right edge sits at 3.6 m, so 3.55 m lies inside the shape and 3.65 m outside.
    EXPECT_TRUE(block->shape->TestPoint(b2Vec2(3.55f, 2.3f)));
    EXPECT_FALSE(block->shape->TestPoint(b2Vec2(3.65f, 2.3f)));
}

TEST_F(RegistrationTest, DuplicatesAreReportedAndNotRegistered)
{
    Block* block = AddRectBlock(300, 200, 1, 1, BlockColour::kRed, BlockKind::kNormal);
    gPhysics.RegisterBlock(block);
    // Registering the same block again is shown on screen twice and adds no fixture or list entry.
    EXPECT_EQ(ScreenCount("Duplicate Block Registration"), 2);
    EXPECT_EQ(gPhysics.blockShapes.size(), 1u);
    EXPECT_EQ(block->structure->body->GetFixtureList()->GetNext(), nullptr);

    gPhysics.RegisterStructure(block->structure, 0.0f);
    EXPECT_EQ(ScreenCount("Duplicate Structure Registration"), 1);
    EXPECT_EQ(gPhysics.structureBodies.size(), 1u);
    // No duplicate report of either kind is written to the log.
    EXPECT_EQ(LogFile().find("Duplicate"), std::string::npos);
}

TEST_F(RegistrationTest, DeregisteringTwiceIsReportedOnce)
{
    Block* block = AddRectBlock(300, 200, 1, 1, BlockColour::kRed, BlockKind::kNormal);
    Structure* structure = block->structure;
    // DestroyBody deregisters the blocks and the structure without a "Re-Deregister" report.
    structure->DestroyBody();
    EXPECT_EQ(block->shape, nullptr);
    EXPECT_EQ(structure->body, nullptr);
    EXPECT_TRUE(gPhysics.blockShapes.empty());
    EXPECT_TRUE(gPhysics.structureBodies.empty());
    EXPECT_EQ(ScreenCount("Re-Deregister Block"), 0);

    // Deregistering the block a second time is reported once, on screen and in the log; the
    // repeated structure deregistration adds no further "Re-Deregister Block" message.
    gPhysics.DeregisterBlock(block);
    gPhysics.DeregisterStructure(structure);
    EXPECT_EQ(ScreenCount("Re-Deregister Block"), 1);
    EXPECT_EQ(Occurrences(LogFile(), "Re-Deregister Block"), 1);
    // The structure can still build a body afterwards, and its block gets a shape again.
    structure->CreateBody(0.0f);
    EXPECT_NE(block->shape, nullptr);
}

TEST_F(RegistrationTest, BlockWithoutParentBodyIsLeftOut)
{
    // A structure that never made a body: registering its block is logged once and left out, with
    // nothing shown on screen.
    Structure structure;
    Block block(&structure, BlockColour::kRed, 10, 10, BlockKind::kNormal);
    block.AddBoundPoint(0, 0);
    block.AddBoundPoint(30, 0);
    block.AddBoundPoint(30, 36);
    gPhysics.RegisterBlock(&block);
    EXPECT_EQ(block.shape, nullptr);
    EXPECT_TRUE(gPhysics.blockShapes.empty());
    EXPECT_EQ(Occurrences(LogFile(), "Could not find parent body on block registration."), 1);
    EXPECT_EQ(ScreenCount("Could not find parent"), 0);
}

// Box2D 2.4 aborts on polygons it cannot build; such blocks stay out of the world.
TEST_F(RegistrationTest, OutlinesThatCannotBeAPolygonAreLeftOut)
{
    // Fewer than three vertices, collinear or coincident points, and nine vertices all fail; a
    // triangle and eight vertices succeed.
    const struct {
        const char* name;
        std::vector<BoundPoint> outline;
        bool registered;
    } cases[] = {
        {"empty", {}, false},
        {"two vertices", {{0, 0}, {30, 0}}, false},
        {"collinear", {{0, 0}, {30, 0}, {60, 0}}, false},
        {"one point thrice", {{5, 5}, {5, 5}, {5, 5}}, false},
        {"nine vertices", {{0, 0}, {10, -5}, {20, -7}, {30, -5}, {40, 0}, {40, 30}, {30, 36}, {10, 36}, {0, 30}},
         false},
        {"triangle", {{0, 0}, {30, 0}, {0, 36}}, true},
        {"eight vertices", {{0, 0}, {10, -5}, {20, -7}, {30, -5}, {40, 0}, {40, 30}, {20, 36}, {0, 30}}, true},
    };
    for (const auto& c : cases) {
        Structure* structure = new Structure;
        Block* block = new Block(structure, BlockColour::kRed, 500, 300, BlockKind::kNormal);
        for (const BoundPoint& p : c.outline)
            block->AddBoundPoint(p.x, p.y);
        // AddStructure builds the body even when no block can become a polygon; such a body is
        // static and has no fixtures.
        gGameState.AddStructure(structure, 0.0f);
        EXPECT_EQ(block->shape != nullptr, c.registered) << c.name;
        EXPECT_NE(structure->body, nullptr) << c.name;
        if (!c.registered) {
            EXPECT_EQ(structure->body->GetType(), b2_staticBody) << c.name;
            EXPECT_EQ(structure->body->GetFixtureList(), nullptr) << c.name;
        }
    }
    // Each of the five failed outlines is logged once.
    EXPECT_EQ(Occurrences(LogFile(), "has no usable shape"), 5);
    // The world still steps with them, and a body without fixtures stays put.
    StepFrames(3);
    // The first structure, the empty outline, is still static after stepping.
    EXPECT_EQ(gGameState.structures.front()->body->GetType(), b2_staticBody);
}

// A structure removed before its blocks: its shapes are deregistered on the way, so
// the shape list never names a destroyed fixture.
TEST_F(RegistrationTest, ShapesCleanedWithTheirBodyAreForgotten)
{
    Block* block = AddRectBlock(300, 200, 1, 1, BlockColour::kRed, BlockKind::kNormal);
    Block* other = AddRectBlock(400, 200, 1, 1, BlockColour::kRed, BlockKind::kNormal);
    Structure* structure = block->structure;
    // Removing the structure while its block is still registered cleans that shape out, with one
    // message on screen and one in the log; the other structure's shape stays listed.
    gPhysics.DeregisterStructure(structure);
    EXPECT_EQ(ScreenCount("Had to clean shape list."), 1);
    EXPECT_EQ(Occurrences(LogFile(), "Had to clean shape list."), 1);
    EXPECT_EQ(structure->body, nullptr);
    EXPECT_EQ(block->shape, nullptr);
    ASSERT_EQ(gPhysics.blockShapes.size(), 1u);
    EXPECT_EQ(gPhysics.blockShapes.front(), other->shape);

    // Clear drops the remaining shapes too, and the removed structure can still rebuild its body
    // with a shape.
    gPhysics.Clear();
    EXPECT_TRUE(gPhysics.blockShapes.empty());
    EXPECT_EQ(other->shape, nullptr);
    structure->CreateBody(0.0f);
    EXPECT_NE(block->shape, nullptr);
}

TEST_F(RegistrationTest, ClearEmptiesTheWorldButKeepsTheHero)
{
    std::vector<Block*> blocks;
    // Five stone blocks in a row at y 650 px, under the hero's start, so he touches them after 30
    // frames.
    for (int i = 0; i < 5; ++i)
        blocks.push_back(AddRectBlock(150.0f + 30 * i, 650, 1, 1, BlockColour::kRed, BlockKind::kStone));
    StepFrames(30);
    const int touches = HeroData()->touchCount;
    EXPECT_GT(touches, 0);
    b2Fixture* heroFixture = HeroBody()->GetFixtureList();

    gPhysics.Clear();
    EXPECT_TRUE(gPhysics.blockShapes.empty());
    EXPECT_TRUE(gPhysics.structureBodies.empty());
    for (Block* block : blocks) {
        EXPECT_EQ(block->shape, nullptr);
        EXPECT_EQ(block->structure->body, nullptr);
    }
    // Clear leaves the hero's fixture in place, the same pointer as before.
    EXPECT_EQ(HeroBody()->GetFixtureList(), heroFixture);
    EXPECT_EQ(gPhysics.world->GetBodyCount(), 2);  // the hero and the drag joint's anchor
    // Destroying the blocks ended the hero's contacts; he is airborne now.
    EXPECT_EQ(HeroData()->touchCount, 0);
    EXPECT_EQ(TheHero()->surface, Hero::kAirborne);
}

TEST_F(RegistrationTest, InitPlacesTheHeroAtTheCheckpoint)
{
    // Checkpoint 3 lies at (4497, 479) px outside the sandbox.
    gGameState.checkpointIndex = 3;
    gGameState.sandbox = false;
    harness::RebuildPhysics();
    EXPECT_EQ(HeroBody()->GetPosition(), b2Vec2(4497.0f * 0.01f, 479.0f * 0.01f));
    ASSERT_NE(HeroBody()->GetFixtureList(), nullptr);
    EXPECT_EQ(HeroBody()->GetFixtureList()->GetShape()->m_radius, 0.3f);
    EXPECT_EQ(HeroBody()->GetType(), b2_dynamicBody);
    EXPECT_NE(TheHero(), nullptr);
    EXPECT_EQ(gPhysics.heroBodies.size(), 1u);
}

TEST_F(RegistrationTest, ResetHeroInTheSandboxGoesToTheFirstCheckpoint)
{
    gGameState.checkpointIndex = 5;
    gGameState.sandbox = true;
    TheHero()->surface = Hero::kGreen;
    TheHero()->jumpCharge = 50;
    HeroBody()->SetLinearVelocity(b2Vec2(3, 4));
    HeroBody()->SetAngularVelocity(2);
    HeroData()->touchCount = 7;
    // Sets up non-default motion, contacts, surface and jump charge to show which of them the
    // reset clears and which it leaves alone.
    gPhysics.ResetHero();
    EXPECT_EQ(gGameState.checkpointIndex, 0);
    EXPECT_EQ(HeroBody()->GetPosition(), b2Vec2(200.0f * 0.01f, 620.0f * 0.01f));
    EXPECT_EQ(HeroBody()->GetLinearVelocity(), b2Vec2(0, 0));
    // ResetHero zeroes only the linear velocity; the spin and touchCount keep their values.
    EXPECT_EQ(HeroBody()->GetAngularVelocity(), 2.0f);
    EXPECT_EQ(HeroData()->touchCount, 7);
    EXPECT_EQ(TheHero()->surface, Hero::kAirborne);
    EXPECT_EQ(TheHero()->jumpCharge, 0.0f);
}

}  // namespace
