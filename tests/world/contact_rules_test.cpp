/*
 * Checks the contact filter and the contact handling that decide how blocks and the hero touch in
 * the physics world. ShouldCollide reads the filter from the world's contact manager, and each
 * case asks in both fixture orders for the same answer. The other tests step the world with the
 * hero on a floor block and read his touch count, surface and maximum speed, which follow the
 * colour and kind of what he stands on. Global switches such as anchorAll and the hovered flags
 * are set per case, since the results depend on them.
 */
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "tests/support/world_fixture.h"
#include "world/block_colours.h"
#include "world/contact_filter.h"

using testworld::AddRectBlock;
using testworld::WorldTest;

namespace {

class ContactRulesTest : public WorldTest {
protected:
    // Uses the world's own filter, so the test sees the answer Box2D consults before it makes a
    // contact.
    static bool ShouldCollide(b2Fixture* a, b2Fixture* b)
    {
        return gPhysics.world->GetContactManager().m_contactFilter->ShouldCollide(a, b);
    }

    // A long block under the hero at his checkpoint (200, 620), his feet at 650.
    static Block* Floor(uint32_t colour, int kind = BlockKind::kStone)
    {
        return AddRectBlock(140, 650, 12, 1, colour, kind);
    }
};

// Short names for the block kinds keep each case table row on one line.
constexpr int S = BlockKind::kStone;
constexpr int G = BlockKind::kGhost;
constexpr int N = BlockKind::kNormal;
constexpr int O = BlockKind::kGoal;

TEST_F(ContactRulesTest, FilterBetweenBlocks)
{
    // From the table: ghosts never collide with ghosts or hovered blocks, an unhovered stone stops
    // a ghost, and normal blocks meeting normal blocks or ghosts collide only while anchorAll is
    // off, while stone keeps colliding under it.
    const struct {
        int kindA;
        bool hoveredA;
        int kindB;
        bool hoveredB;
        bool anchorAll;
        bool collide;
    } cases[] = {
        {G, false, G, false, false, false},  // two ghosts
        {G, false, G, false, true, false},
        {G, false, N, true, false, false},   // ghost and hovered block
        {G, false, S, true, false, false},   // ... stone included
        {G, false, S, true, true, false},
        {G, false, S, false, false, true},   // ghost and unhovered stone
        {G, false, S, false, true, true},
        {S, false, N, false, true, true},    // stone stops others under anchor-all
        {S, true, O, false, true, true},
        {N, false, N, false, false, true},   // two coloured blocks
        {N, false, N, false, true, false},
        {N, true, O, false, true, false},
        {G, false, N, false, false, true},   // ghost and a plain normal block
        {G, false, N, false, true, false},
        {O, false, N, true, false, true},
    };
    for (const auto& c : cases) {
        // Set fresh for each case because it is global state the answers depend on.
        gGameState.anchorAll = c.anchorAll;
        Block* a = AddRectBlock(1000, 100, 1, 1, BlockColour::kRed, c.kindA);
        Block* b = AddRectBlock(1100, 100, 1, 1, BlockColour::kRed, c.kindB);
        a->hovered = c.hoveredA;
        b->hovered = c.hoveredB;
        EXPECT_EQ(ShouldCollide(a->shape, b->shape), c.collide)
            << c.kindA << c.hoveredA << " " << c.kindB << c.hoveredB << " anchorAll " << c.anchorAll;
        EXPECT_EQ(ShouldCollide(b->shape, a->shape), c.collide)
            << c.kindB << c.hoveredB << " " << c.kindA << c.hoveredA << " anchorAll " << c.anchorAll;
    }
}

TEST_F(ContactRulesTest, FilterBetweenHeroAndBlocks)
{
    b2Fixture* hero = HeroBody()->GetFixtureList();
    const struct {
        int kind;
        bool hovered;
        bool anchorAll;
        bool collide;
    } cases[] = {
        {G, false, false, false}, {G, true, true, false}, {S, false, true, true},
        {N, true, true, true},    {O, false, false, true}, {N, false, false, true},
    };
    for (const auto& c : cases) {
        gGameState.anchorAll = c.anchorAll;
        Block* block = AddRectBlock(1000, 100, 1, 1, BlockColour::kRed, c.kind);
        block->hovered = c.hovered;
        EXPECT_EQ(ShouldCollide(hero, block->shape), c.collide) << c.kind << c.hovered << c.anchorAll;
        EXPECT_EQ(ShouldCollide(block->shape, hero), c.collide) << c.kind << c.hovered << c.anchorAll;
    }
}

TEST_F(ContactRulesTest, HeroWalksThroughADraggedBlockAndStandsOnItAfterTheDrop)
{
    Block* floor = Floor(BlockColour::kYellow, BlockKind::kNormal);
    gGameState.anchorAll = true;  // every structure held still
    StepFrames(20);
    const float standing = HeroBody()->GetPosition().y;
    // 6.2 m is the checkpoint's 620 px at 100 px per metre: after 20 frames he rests on the floor.
    EXPECT_NEAR(standing, 6.2f, 0.02f);
    EXPECT_GT(HeroData()->touchCount, 0);

    floor->structure->SetBlockKinds(BlockKind::kGhost);
    // RefilterHero follows the kind change; within 20 frames he has no contacts left and has sunk.
    gPhysics.RefilterHero();
    StepFrames(20);
    EXPECT_EQ(HeroData()->touchCount, 0);
    EXPECT_GT(HeroBody()->GetPosition().y, standing + 0.02f);

    // Dropped under him again: the refilter lets him land on it.
    floor->structure->SetBlockKinds(BlockKind::kNormal);
    const b2Vec2 hero = HeroBody()->GetPosition();
    // The floor goes 0.6 m left of his centre, the same 60 px offset it had from the checkpoint,
    // with its top 31 px under his centre, a pixel below his feet.
    floor->structure->body->SetTransform(b2Vec2(hero.x - 0.6f, hero.y + 0.31f), 0.0f);
    gPhysics.RefilterHero();
    const float dropped = HeroBody()->GetPosition().y;
    StepFrames(20);
    EXPECT_GT(HeroData()->touchCount, 0);
    // He lands and stays within 0.02 m of where he was put, so the refilter let the normal floor
    // take him.
    EXPECT_NEAR(HeroBody()->GetPosition().y, dropped, 0.02f);
}

TEST_F(ContactRulesTest, BlockColourSetsTheHerosSurfaceAfterOneStep)
{
    // Only white, red and green give a surface of their own, at speeds 50, 10 and 100; other
    // colours and a green stone count as another block at 50.
    const struct {
        uint32_t colour;
        int kind;
        int surface;
        float maxSpeed;
    } cases[] = {
        {BlockColour::kWhite, N, Hero::kWhite, 50.0f},
        {BlockColour::kRed, N, Hero::kRed, 10.0f},
        {BlockColour::kGreen, N, Hero::kGreen, 100.0f},
        {BlockColour::kYellow, N, Hero::kOtherBlock, 50.0f},
        {BlockColour::kBlue, N, Hero::kOtherBlock, 50.0f},
        {BlockColour::kGreen, S, Hero::kOtherBlock, 50.0f},  // stone reports grey
    };
    for (const auto& c : cases) {
        ResetState();
        gGameState.anchorAll = true;
        Floor(c.colour, c.kind);
        // Lands: the first step of contact only counts it.
        int steps = 0;
        // At most 200 single steps until the first touch; the surface still reads airborne then
        // and changes only on the next step.
        while (HeroData()->touchCount == 0 && steps++ < 200)
            StepFrames(1);
        ASSERT_GT(HeroData()->touchCount, 0) << c.colour;
        EXPECT_EQ(TheHero()->surface, Hero::kAirborne) << c.colour;
        StepFrames(1);
        EXPECT_EQ(TheHero()->surface, c.surface) << c.colour;
        EXPECT_EQ(TheHero()->maxSpeed, c.maxSpeed) << c.colour;
    }
}

TEST_F(ContactRulesTest, WalkingFromWhiteOntoYellowWithoutLosingContactJumps)
{
    // White under his checkpoint, yellow right beside it; he walks right.
    gGameState.anchorAll = true;
    AddRectBlock(140, 650, 4, 1, BlockColour::kWhite, N);
    AddRectBlock(260, 650, 10, 1, BlockColour::kYellow, N);
    bool wasWhite = false, jumped = false;
    int contactsWhenPending = -1;
    // Up to 240 frames, stopping at the first upward speed above 0.5 m/s (y grows downward).
    for (int i = 0; i < 240 && !jumped; ++i) {
        StepFrames(1);
        wasWhite = wasWhite || TheHero()->surface == Hero::kWhite;
        if (contactsWhenPending < 0 && TheHero()->jumpPending)
            contactsWhenPending = HeroData()->touchCount;
        jumped = HeroBody()->GetLinearVelocity().y < -0.5f;
    }
    EXPECT_TRUE(wasWhite);
    EXPECT_GT(contactsWhenPending, 0);  // set while he still stood on the blocks
    EXPECT_TRUE(jumped);
}

TEST_F(ContactRulesTest, LosingTheOnlyBlockMakesTheHeroAirborne)
{
    gGameState.anchorAll = true;
    Block* floor = Floor(BlockColour::kGreen, N);
    StepFrames(40);
    ASSERT_EQ(TheHero()->surface, Hero::kGreen);
    ASSERT_EQ(TheHero()->maxSpeed, 100.0f);

    // With no step in between, deregistering must drop the touch count and reset surface and speed
    // to the airborne values.
    gPhysics.DeregisterBlock(floor);
    EXPECT_EQ(HeroData()->touchCount, 0);
    EXPECT_EQ(TheHero()->surface, Hero::kAirborne);
    EXPECT_EQ(TheHero()->maxSpeed, 50.0f);
}

TEST_F(ContactRulesTest, GoalWinsOnceAndKeepsThrowingTheHeroUp)
{
    gGameState.anchorAll = true;
    Floor(BlockColour::kGoal, O);
    int victories = 0;
    int64_t firstVictory = 0;
    bool hopped = false;
    // Counts only rising edges of victory over 120 frames, so a second win would show as two.
    for (int i = 0; i < 120; ++i) {
        const bool before = gGameState.victory;
        StepFrames(1);
        if (!before && gGameState.victory) {
            ++victories;
            firstVictory = gGameState.victoryTime;
        }
        hopped = hopped || HeroBody()->GetLinearVelocity().y < -1.0f;
    }
    EXPECT_EQ(victories, 1);
    EXPECT_EQ(gGameState.victoryTime, firstVictory);
    EXPECT_FALSE(gGameState.cutSceneRunning);
    EXPECT_TRUE(hopped);
}

TEST_F(ContactRulesTest, BlockContactsLeaveTheHeroAlone)
{
    Block* lower = AddRectBlock(2000, 500, 2, 1, BlockColour::kGreen, N);
    AddRectBlock(2000, 440, 1, 1, BlockColour::kRed, N);
    // Far from the hero at x 2000, a red block drops onto a green one, kept static by setting its
    // type again before each raw world step.
    lower->structure->body->SetType(b2_staticBody);
    for (int i = 0; i < 60; ++i) {
        lower->structure->body->SetType(b2_staticBody);
        gPhysics.world->Step(1.0f / 40.0f, 10, 10);
    }
    // The block-to-block contact counts on the lower block, yet the hero's surface and speed are
    // untouched.
    EXPECT_GT(Physics::DataOf(lower->shape)->touchCount, 0);
    EXPECT_EQ(TheHero()->surface, Hero::kAirborne);
    EXPECT_EQ(TheHero()->maxSpeed, 50.0f);
}

}  // namespace
