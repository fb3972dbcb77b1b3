/*
 * Exercises the per-frame physics step through the shared world fixture. Each test sets global
 * game, view and menu state, runs StepFrames, then checks Box2D bodies, the drag joint and the
 * hero. Dragging works through gPhysics.dragJoint, whose body B is the grabbed structure's body;
 * steps create, replace or remove it as gGameState.grabbed changes. Pixel positions are body
 * metres times 100, so the helpers convert by 0.01 and 100. The other tests pin per-step
 * anchoring, space-mode forces, pausing, the hero leaving the level, camera targeting and bodies
 * switched off outside the world box.
 */
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <cmath>

#include "app/view.h"
#include "tests/support/world_fixture.h"
#include "world/block_colours.h"

using testworld::AddRectBlock;
using testworld::WorldTest;

namespace {

class PhysicsStepTest : public WorldTest {
protected:
    // Places the mouse in view coordinates so that the pixel world point (x, y) lies under it, by
    // taking off the camera offset truncated to int; with the camera at (200, 0), x = 1200 gives
    // mouseX 1000.
    static void PointMouseAt(int x, int y)
    {
        gView.mouseX = x - static_cast<int>(gView.cameraX);
        gView.mouseY = y - static_cast<int>(gView.cameraY);
    }

    // Moves the hero body to the pixel point (x, y), which is (0.01 x, 0.01 y) in metres, and
    // zeroes its angle.
    static void PlaceHero(float x, float y)
    {
        HeroBody()->SetTransform(b2Vec2(x * 0.01f, y * 0.01f), 0.0f);
    }

    // Centre of mass of the block's structure body, in pixels.
    static b2Vec2 CentrePx(const Block* block)
    {
        return 100.0f * block->structure->body->GetWorldCenter();
    }
};

TEST_F(PhysicsStepTest, DragMovesTheBlockToTheCursorAndTurnsItUpright)
{
    // The last argument is the starting angle in radians, as the angle checks below and the 6.0f
    // case further down show.
    Block* block = AddRectBlock(1000, 300, 1, 1, BlockColour::kRed, BlockKind::kNormal, 1.0f);
    b2Body* body = block->structure->body;
    // Grabbed and ghost together: while held, the body carries mass 1 in place of its own 0.3 ×
    // 0.36.
    gGameState.grabbed = block->structure;
    block->structure->SetBlockKinds(BlockKind::kGhost);
    PointMouseAt(1200, 400);

    // The joint is made during the first step after grabbing, not by the assignment above.
    StepFrames(1);
    ASSERT_NE(gPhysics.dragJoint, nullptr);
    EXPECT_EQ(gPhysics.dragJoint->GetBodyB(), body);
    // Body A is another body in the world, the anchor that Clear leaves in place as well as the
    // hero.
    EXPECT_NE(gPhysics.dragJoint->GetBodyA(), body);
    EXPECT_EQ(gPhysics.dragJoint->GetMaxForce(), 100.0f);
    // Mass 1 and no rotational inertia of its own (Box2D reports it about the origin).
    EXPECT_EQ(body->GetMass(), 1.0f);
    EXPECT_FLOAT_EQ(body->GetInertia(), b2Dot(body->GetLocalCenter(), body->GetLocalCenter()));

    // 1 rad turns back at 4.1 rad/s: still leaning after 0.2 s, upright by 0.26 s.
    StepFrames(11);
    EXPECT_GT(body->GetAngle(), 0.0f);
    StepFrames(4);
    EXPECT_EQ(body->GetAngle(), 0.0f);

    // Four more seconds of dragging must bring the centre within 2 px of the cursor with no tilt
    // left.
    StepFrames(240);
    const b2Vec2 centre = CentrePx(block);
    EXPECT_NEAR(centre.x, 1200.0f, 2.0f);
    EXPECT_NEAR(centre.y, 400.0f, 2.0f);
    EXPECT_EQ(body->GetAngle(), 0.0f);
    // The structure's origin follows the body position, kept in pixels.
    EXPECT_FLOAT_EQ(block->structure->originX, body->GetPosition().x * 100.0f);

    // Released: the joint goes on the next step and a free block falls.
    gGameState.grabbed = nullptr;
    block->structure->SetBlockKinds(BlockKind::kNormal);
    // A single step after the release is enough to remove the joint, make the body dynamic again
    // and give back its own mass.
    StepFrames(1);
    EXPECT_EQ(gPhysics.dragJoint, nullptr);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    // A 1 by 1 cell spans 30 by 36 px, 0.3 by 0.36 m, so its own mass is that area.
    EXPECT_FLOAT_EQ(body->GetMass(), 0.3f * 0.36f);
    StepFrames(30);
    // Screen y grows downwards, so falling means the centre moves past y 400 by more than the 2 px
    // tolerance within half a second.
    EXPECT_GT(CentrePx(block).y, 402.0f);
}

// A drop and the next grab can come between two steps; the dropped body still gets its
// own mass back, whichever of the two bodies the step reaches first.
TEST_F(PhysicsStepTest, GrabbingAnotherStructureStraightAfterADropFreesTheFirst)
{
    // Runs once with the dropped body created first and once with it created second, so both
    // visiting orders of the step are covered.
    for (const bool droppedFirst : {true, false}) {
        gGameState.ReleaseMap();
        Block* a = AddRectBlock(1000, 300, 1, 1, BlockColour::kRed, BlockKind::kNormal);
        Block* b = AddRectBlock(1200, 300, 1, 1, BlockColour::kRed, BlockKind::kNormal);
        Block* dropped = droppedFirst ? a : b;
        Block* next = droppedFirst ? b : a;
        gGameState.grabbed = dropped->structure;
        // Two frames let the first grab take effect, with its joint and mass change, before the
        // switch.
        StepFrames(2);
        gGameState.grabbed = next->structure;
        // The grab moves straight to the other structure, with no frame in which nothing is held.
        StepFrames(1);
        ASSERT_EQ(gPhysics.dragJoint->GetBodyB(), next->structure->body) << droppedFirst;
        b2MassData mass;
        dropped->structure->body->GetMassData(&mass);
        EXPECT_FLOAT_EQ(mass.mass, 0.3f * 0.36f) << droppedFirst;
        // The dropped body must have positive rotational inertia again; while grabbed it had none
        // of its own.
        EXPECT_GT(mass.I, 0.0f) << droppedFirst;
        gGameState.grabbed = nullptr;
    }
}

TEST_F(PhysicsStepTest, LeaningFarTurnsForwardsToAFullTurn)
{
    // Starts at 6 rad, about 0.28 rad short of a full turn, so the shortest way upright is
    // forwards through 2π.
    Block* block = AddRectBlock(1000, 300, 1, 1, BlockColour::kRed, BlockKind::kNormal, 6.0f);
    gGameState.grabbed = block->structure;
    PointMouseAt(1015, 318);
    StepFrames(1);
    // One step has already turned it forwards past 6 rad, not back towards zero.
    EXPECT_GT(block->structure->body->GetAngle(), 6.0f);
    StepFrames(4);  // 0.28 rad at 4.1 rad/s: about 0.07 s
    // The full turn is reported as angle 0, not as 2π.
    EXPECT_EQ(block->structure->body->GetAngle(), 0.0f);
}

TEST_F(PhysicsStepTest, DroppedAnchoredStructureStopsWhereItIs)
{
    // A blue block makes its structure anchored once it is no longer held.
    Block* block = AddRectBlock(1000, 300, 1, 1, BlockColour::kBlue, BlockKind::kNormal);
    gGameState.grabbed = block->structure;
    PointMouseAt(1100, 300);
    StepFrames(30);
    // Thirty frames of dragging towards (1100, 300) must leave it moving, so the zero velocity
    // checked below comes from the drop.
    ASSERT_GT(block->structure->body->GetLinearVelocity().Length(), 0.0f);
    gGameState.grabbed = nullptr;
    // One step after the release makes the body static and clears its velocity.
    StepFrames(1);
    const b2Vec2 where = block->structure->body->GetPosition();
    EXPECT_EQ(block->structure->body->GetType(), b2_staticBody);
    EXPECT_EQ(block->structure->body->GetLinearVelocity(), b2Vec2(0, 0));
    StepFrames(30);
    // The static body keeps the exact position it had when dropped.
    EXPECT_EQ(block->structure->body->GetPosition(), where);
}

TEST_F(PhysicsStepTest, AnchoringIsDecidedAnewEveryStep)
{
    Block* block = AddRectBlock(1000, 300, 1, 1, BlockColour::kRed, BlockKind::kNormal);
    b2Body* body = block->structure->body;
    StepFrames(1);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    // With anchorAll set, even a red block is made static on the next step.
    gGameState.anchorAll = true;
    StepFrames(1);
    EXPECT_EQ(body->GetType(), b2_staticBody);
    gGameState.spaceMode = true;  // space mode frees everything
    StepFrames(1);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
}

// In space mode with gravity pointing up, a block high on screen (y 100) is pushed down and one
// low on screen (y 500) rises; both are given spin.
TEST_F(PhysicsStepTest, SpaceModePushesHighBodiesDownAndSpinsThem)
{
    gGameState.spaceMode = true;
    gPhysics.SetGravityUp();
    Block* high = AddRectBlock(1000, 100, 1, 1, BlockColour::kRed, BlockKind::kNormal);
    Block* low = AddRectBlock(2000, 500, 1, 1, BlockColour::kRed, BlockKind::kNormal);
    StepFrames(10);
    EXPECT_GT(high->structure->body->GetLinearVelocity().y, 0.0f);
    EXPECT_LT(low->structure->body->GetLinearVelocity().y, 0.0f);
    EXPECT_NE(high->structure->body->GetAngularVelocity(), 0.0f);
    EXPECT_NE(low->structure->body->GetAngularVelocity(), 0.0f);
}

// Only the message box's pausePhysics flag freezes the hero and the blocks; a visible menu alone
// lets the world run.
TEST_F(PhysicsStepTest, MessageBoxPausesEverything)
{
    Block* block = AddRectBlock(1000, 300, 1, 1, BlockColour::kRed, BlockKind::kNormal);
    StepFrames(10);
    const b2Vec2 hero = HeroBody()->GetPosition();
    const b2Vec2 falling = block->structure->body->GetPosition();
    gMenu.pausePhysics = true;
    StepFrames(10);
    EXPECT_EQ(HeroBody()->GetPosition(), hero);
    EXPECT_EQ(block->structure->body->GetPosition(), falling);
    gMenu.pausePhysics = false;
    gMenu.visible = true;  // any other menu: the world runs
    StepFrames(10);
    EXPECT_NE(block->structure->body->GetPosition(), falling);
}

// The level spans x 0 to 9216 and y −1000 to 768 in pixels, edges included; half a pixel beyond
// any edge counts as leaving.
TEST_F(PhysicsStepTest, HeroLeavingTheLevelIsGameOverAndBackAtTheCheckpoint)
{
    // The edges themselves are still inside.
    const struct {
        float x, y;
        bool lost;
    } cases[] = {
        {0, 300, false},     {-0.5f, 300, true},   {9216, 300, false}, {9216.5f, 300, true},
        {500, 768, false},   {500, 768.5f, true},  {500, -1000, false}, {500, -1000.5f, true},
    };
    for (const auto& c : cases) {
        // Each case starts from a fresh state, so one case's game over cannot leak into the next.
        ResetState();
        gGameState.checkpointIndex = 1;
        PlaceHero(c.x, c.y);
        StepFrames(1);
        EXPECT_EQ(gGameState.gameOver, c.lost) << c.x << "," << c.y;
        const b2Vec2 hero = 100.0f * HeroBody()->GetPosition();
        // A lost hero is put back at checkpoint 1, x 839 px; a hero still inside moves less than 2
        // px in one step.
        if (c.lost)
            EXPECT_NEAR(hero.x, 839.0f, 0.1f) << c.x << "," << c.y;
        else
            EXPECT_NEAR(hero.x, c.x, 2.0f) << c.x << "," << c.y;
    }
}

TEST_F(PhysicsStepTest, HeroFallingOutOfTheLevelIsResetAndHeldDuringGameOver)
{
    int frames = 0;
    // The hero falls out of the level on his own within 600 frames, 10 s.
    while (!gGameState.gameOver && frames++ < 600)
        StepFrames(1);
    ASSERT_TRUE(gGameState.gameOver);
    // Put back before the world step, which then moves him by one step of gravity.
    const float oneStep = 0.5f * (1.5f / 60.0f) * (1.5f / 60.0f);
    // Back at the reset point (2.0, 6.2) m, the same place the sandbox reset uses for checkpoint
    // 0.
    EXPECT_NEAR(HeroBody()->GetPosition().x, 2.0f, 1e-4);
    EXPECT_NEAR(HeroBody()->GetPosition().y, 6.2f + oneStep, 1e-5);
    EXPECT_EQ(TheHero()->surface, Hero::kAirborne);

    // Held: his velocity is zeroed every frame, so each frame adds one step of gravity.
    StepFrames(30);
    // The reset frame already added one oneStep, so after 30 held frames the drop is 31 of them,
    // and x has not moved.
    EXPECT_NEAR(HeroBody()->GetPosition().y, 6.2f + 31 * oneStep, 1e-4);
    EXPECT_NEAR(HeroBody()->GetPosition().x, 2.0f, 1e-4);
}

// In the sandbox the hero outside the level is reset to checkpoint 0 at x 2.0 m, the index is set
// to 0, and no game over follows.
TEST_F(PhysicsStepTest, SandboxResetsTheHeroWithoutGameOver)
{
    gGameState.sandbox = true;
    gGameState.checkpointIndex = 4;
    PlaceHero(500, 800);
    StepFrames(1);
    EXPECT_FALSE(gGameState.gameOver);
    EXPECT_EQ(gGameState.checkpointIndex, 0);
    EXPECT_NEAR(HeroBody()->GetPosition().x, 2.0f, 1e-4);
}

TEST_F(PhysicsStepTest, CameraFollowsTheHeroOnlyInTheGameMode)
{
    StepFrames(1);
    const b2Vec2 hero = 100.0f * HeroBody()->GetPosition();
    // After a step in game mode the camera target is the hero's pixel position exactly.
    EXPECT_EQ(gCamera.targetX, hero.x);
    EXPECT_EQ(gCamera.targetY, hero.y);
    // Each of the three flags, set on its own, stops the target from moving for five frames; each
    // is cleared again before the next one.
    for (bool* flag : {&gGameState.editorMode, &gGameState.sandbox, &gGameState.gameOver}) {
        const float x = gCamera.targetX;
        *flag = true;
        StepFrames(5);
        EXPECT_EQ(gCamera.targetX, x);
        *flag = false;
    }
}

// Box2D 2.0 froze bodies that left its world box; here they are switched off.
TEST_F(PhysicsStepTest, BodiesLeavingTheWorldBoxAreSwitchedOff)
{
    // The block at y 1020 px lies outside the world box after one step and the one at y 900 px
    // does not.
    Block* lost = AddRectBlock(1000, 1020, 1, 1, BlockColour::kRed, BlockKind::kNormal);
    Block* kept = AddRectBlock(2000, 900, 1, 1, BlockColour::kRed, BlockKind::kNormal);
    StepFrames(1);
    EXPECT_FALSE(lost->structure->body->IsEnabled());
    EXPECT_TRUE(kept->structure->body->IsEnabled());
    const b2Vec2 where = lost->structure->body->GetPosition();
    StepFrames(10);
    // The switched-off body does not move at all in later steps.
    EXPECT_EQ(lost->structure->body->GetPosition(), where);
    // Picking at the lost block's cell, 15 and 18 px in from its origin, finds nothing, while the
    // same offset on the kept block finds it.
    EXPECT_EQ(gPhysics.FindBlockAt(100, 1015, 1038), nullptr);
    EXPECT_EQ(gPhysics.FindBlockAt(100, 2015, 918), kept);
}

// The drag joint goes with the grabbed body's shapes or body; a rebuilt body gets a
// new joint on the next step, even at the old body's address.
TEST_F(PhysicsStepTest, RebuildingTheGrabbedBodyGivesItANewJoint)
{
    Block* block = AddRectBlock(1000, 300, 1, 1, BlockColour::kRed, BlockKind::kNormal);
    Structure* structure = block->structure;
    gGameState.grabbed = structure;
    PointMouseAt(1015, 318);
    StepFrames(5);
    ASSERT_NE(gPhysics.dragJoint, nullptr);

    // Destroying the grabbed body removes the joint at once and clears the joint definition's body
    // B, so nothing is left pointing at the freed body.
    structure->DestroyBody();
    EXPECT_EQ(gPhysics.dragJoint, nullptr);
    EXPECT_EQ(gPhysics.dragJointDef.bodyB, nullptr);
    // The new body may reuse the old address; the test requires a new joint anyway, made on the
    // next step.
    structure->CreateBody(0.0f);
    StepFrames(1);
    ASSERT_NE(gPhysics.dragJoint, nullptr);
    EXPECT_EQ(gPhysics.dragJoint->GetBodyB(), structure->body);

    // The new joint must still drag: after four seconds the centre sits within 2 px of (1115,
    // 318).
    PointMouseAt(1115, 318);
    StepFrames(240);
    EXPECT_NEAR(CentrePx(block).x, 1115.0f, 2.0f);
    EXPECT_NEAR(CentrePx(block).y, 318.0f, 2.0f);

    // Clear removes the drag joint along with every other joint in the world.
    gPhysics.Clear();
    EXPECT_EQ(gPhysics.dragJoint, nullptr);
    EXPECT_EQ(gPhysics.world->GetJointCount(), 0);
    gGameState.grabbed = nullptr;
}

// Box2D asks the filter again for the grabbed body's fixtures when its joint is made,
// so the hero standing on a block falls through it as soon as the block is grabbed.
TEST_F(PhysicsStepTest, HeroFallsThroughABlockAsSoonAsItIsGrabbed)
{
    // A wide stone floor with a four-cell red block resting on it, where the hero stands after ten
    // frames.
    AddRectBlock(0, 686, 20, 1, BlockColour::kStone, BlockKind::kStone);
    Block* block = AddRectBlock(140, 650, 4, 1, BlockColour::kRed, BlockKind::kNormal);
    StepFrames(10);
    ASSERT_EQ(block->structure->body->GetType(), b2_dynamicBody);
    ASSERT_EQ(TheHero()->surface, Hero::kRed);

    block->structure->SetBlockKinds(BlockKind::kGhost);
    gGameState.grabbed = block->structure;
    PointMouseAt(200, 668);
    // One step after grabbing, the hero has no contacts left and is airborne, not still standing
    // on the ghost block.
    StepFrames(1);
    EXPECT_EQ(HeroData()->touchCount, 0);
    EXPECT_EQ(TheHero()->surface, Hero::kAirborne);
    gGameState.grabbed = nullptr;
}

TEST_F(PhysicsStepTest, DeregisteringTheGrabbedBlockDropsItsJoint)
{
    Block* block = AddRectBlock(1000, 300, 1, 1, BlockColour::kRed, BlockKind::kNormal);
    gGameState.grabbed = block->structure;
    StepFrames(2);
    ASSERT_EQ(gPhysics.world->GetJointCount(), 1);
    // Deregistering the grabbed block destroys its joint immediately, before any step.
    gPhysics.DeregisterBlock(block);
    EXPECT_EQ(gPhysics.dragJoint, nullptr);
    EXPECT_EQ(gPhysics.world->GetJointCount(), 0);
    gGameState.grabbed = nullptr;
}

}  // namespace
