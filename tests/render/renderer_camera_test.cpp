/*
 * Tests the game renderer's camera, hover and line queue on the shared test world. SetCamera and
 * CentreCamera clamp the view and report whether they did, and moving the view re-runs the hover
 * test for a still mouse. Which block can be hovered depends on its kind and the game mode. Lines
 * reach the sketchLines queue only while lineReady is set, and the physics debug drawer feeds that
 * same queue in pixels.
 */
#include "tests/support/world_fixture.h"
#include "world/block_colours.h"

using testworld::AddRectBlock;
using testworld::WorldTest;

namespace {

class RendererCameraTest : public WorldTest {};

TEST_F(RendererCameraTest, SetCameraClampsMinimumsFirstAndWritesBack)
{
    // X below 0 or above cameraMaxX is clamped and written back through the references, y ends at
    // 0 for both 30 and -5, and the return value tells whether anything changed.
    gRenderer.cameraMaxX = 6827;
    const struct {
        float x, y;
        float storedX, storedY;
        bool clamped;
    } cases[] = {
        {-50, 30, 0, 0, true},
        {100, 0, 100, 0, false},
        {7000, -5, 6827, 0, true},
    };
    for (const auto& c : cases) {
        float x = c.x;
        float y = c.y;
        EXPECT_EQ(gRenderer.SetCamera(x, y), c.clamped) << c.x;
        EXPECT_EQ(gRenderer.cameraX, c.storedX) << c.x;
        EXPECT_EQ(gRenderer.cameraY, c.storedY) << c.x;
        EXPECT_EQ(x, c.storedX) << c.x;
        EXPECT_EQ(y, c.storedY) << c.x;
    }
}

TEST_F(RendererCameraTest, CentreCameraByBackBufferSize)
{
    const struct {
        int w, h;
        float x;
        bool clamped;
    } cases[] = {{1024, 768, 0, false}, {1920, 1080, 0, true}, {800, 600, 112, true}};
    for (const auto& c : cases) {
        gRenderer.backBufferWidth = c.w;
        gRenderer.backBufferHeight = c.h;
        // Y stays 0 for every size; only the 1024 x 768 buffer is placed without clamping.
        EXPECT_EQ(gRenderer.CentreCamera(), c.clamped) << c.w;
        EXPECT_EQ(gRenderer.cameraX, c.x) << c.w;
        EXPECT_EQ(gRenderer.cameraY, 0.0f) << c.w;
    }
}

// The block under the cursor changes when the view moves under a still mouse.
TEST_F(RendererCameraTest, MovingTheViewRenewsTheHover)
{
    Block* block = AddRectBlock(1300, 300, 1, 1, BlockColour::kRed, BlockKind::kNormal);
    gRenderer.mouseX = 310;
    gRenderer.mouseY = 310;
    float x = 0, y = 0;
    // With the camera at x 0, screen point (310, 310) is world (310, 310), far from the block at x
    // 1300.
    gRenderer.SetCamera(x, y);
    EXPECT_EQ(gGameState.hovered, nullptr);
    x = 1000;
    // At camera x 1000 the same screen point is world (1310, 310), on the block, so it becomes
    // hovered and its tint rises to 1.5; moving back undoes both.
    gRenderer.SetCamera(x, y);
    EXPECT_EQ(gGameState.hovered, block);
    EXPECT_TRUE(block->hovered);
    EXPECT_EQ(block->tint, 1.5f);
    x = 0;
    gRenderer.SetCamera(x, y);
    EXPECT_EQ(gGameState.hovered, nullptr);
    EXPECT_FALSE(block->hovered);
    EXPECT_EQ(block->tint, 1.0f);
}

TEST_F(RendererCameraTest, HoverTakesOnlyMovableBlocksInTheGameMode)
{
    const struct {
        int kind;
        bool sandbox;
        bool editor;
        bool menu;
        int dragState;
        bool hovered;
    } cases[] = {
        {BlockKind::kNormal, false, false, false, 0, true},
        {BlockKind::kGhost, false, false, false, 0, true},
        {BlockKind::kStone, false, false, false, 0, false},
        {BlockKind::kGoal, false, false, false, 0, false},
        {BlockKind::kStone, true, false, false, 0, true},
        {BlockKind::kGoal, false, true, false, 0, true},
        {BlockKind::kNormal, false, false, true, 0, false},
        {BlockKind::kNormal, false, false, false, 1, false},
    };
    for (const auto& c : cases) {
        // SetUp and TearDown around each case give it a fresh world, so no flag or hover from the
        // case before carries over.
        SetUp();
        Block* block = AddRectBlock(1300, 300, 1, 1, BlockColour::kRed, c.kind);
        gGameState.sandbox = c.sandbox;
        gGameState.editorMode = c.editor;
        gMenu.visible = c.menu;
        gGameState.dragState = c.dragState;
        // Normal and ghost blocks hover in play, stone needs sandbox and goal needs the editor,
        // and a visible menu or a drag stops any hover.
        gGameState.OnMouseMove(1310, 310);
        EXPECT_EQ(gGameState.hovered == block, c.hovered) << c.kind << c.sandbox << c.editor << c.menu;
        TearDown();
    }
}

TEST_F(RendererCameraTest, LinesQueueOnlyWithTheLineObject)
{
    const float square[] = {0, 0, 10, 0, 10, 10};
    // Three points make three lines, the last closing from (10, 10) back to (0, 0).
    gRenderer.DrawPolygonOutline(square, 3, 0xFF00FF00);
    ASSERT_EQ(gRenderer.sketchLines.size(), 3u);
    const Renderer::SketchLine& closing = gRenderer.sketchLines.back();
    EXPECT_EQ(closing.x1, 10.0f);
    EXPECT_EQ(closing.y1, 10.0f);
    EXPECT_EQ(closing.x2, 0.0f);
    EXPECT_EQ(closing.y2, 0.0f);
    EXPECT_EQ(closing.z1, 0.0f);
    EXPECT_EQ(closing.textureRow, 0);
    EXPECT_EQ(closing.colour, 0xFF00FF00u);

    // With lineReady false neither call queues anything, and each reports once on screen and in
    // the log, so the outline's three segments give one message, not three.
    gRenderer.lineReady = false;
    gRenderer.DrawPolygonOutline(square, 3, 0xFF00FF00);
    gRenderer.AddLine(0, 0, 1, 1, 0);
    EXPECT_EQ(gRenderer.sketchLines.size(), 3u);
    EXPECT_EQ(ScreenCount("Tried to draw line but could not"), 2);
    EXPECT_EQ(Occurrences(LogFile(), "Tried to draw line but could not"), 2);
}

TEST_F(RendererCameraTest, DebugRendererQueuesBox2DShapesInPixels)
{
    DebugPhysicsRenderer draw;
    const b2Vec2 triangle[] = {{1, 1}, {2, 1}, {2, 2}};
    draw.DrawSolidPolygon(triangle, 3, b2Color(1.0f, 0.5f, 0.0f));
    ASSERT_EQ(gRenderer.sketchLines.size(), 4u);  // the first point again, closed once more
    // 1 m becomes 100 px, and b2Color(1, 0.5, 0) becomes 0xFFFF7F00, with red in bits 16 to 23 and
    // 0.5 giving 0x7F.
    EXPECT_EQ(gRenderer.sketchLines.front().x1, 100.0f);
    EXPECT_EQ(gRenderer.sketchLines.front().colour, 0xFFFF7F00u);

    gRenderer.sketchLines.clear();
    draw.DrawCircle(b2Vec2(1, 1), 0.5f, b2Color(0, 0, 1));
    // The circle becomes 15 segments, and the first starts at the centre plus the radius along x:
    // (1 + 0.5) x 100 = 150.
    EXPECT_EQ(gRenderer.sketchLines.size(), 15u);
    EXPECT_EQ(gRenderer.sketchLines.front().x1, 150.0f);
    EXPECT_EQ(gRenderer.sketchLines.front().colour, 0xFF0000FFu);

    gRenderer.sketchLines.clear();
    draw.DrawTransform(b2Transform(b2Vec2(3, 4), b2Rot(0)));
    ASSERT_EQ(gRenderer.sketchLines.size(), 2u);
    EXPECT_FLOAT_EQ(gRenderer.sketchLines.front().x1, 290.0f);
    EXPECT_FLOAT_EQ(gRenderer.sketchLines.front().y2, 410.0f);
    EXPECT_EQ(gRenderer.sketchLines.front().colour, 0xFFFF0000u);
}

}  // namespace
