/*
 * Checks the line queue that outlines and the Box2D debug drawer feed: each shape becomes sketch
 * lines in gRenderer.queues.sketchLines, in pixels, and nothing is queued while queues.lineReady
 * is false.
 */
#include "tests/support/world_fixture.h"

using testworld::WorldTest;

namespace {

class RendererLinesTest : public WorldTest {};

// Three points give three edges, the last one closing from (10, 10) back to the first point (0, 0)
// with depth 0 and texture row 0.
TEST_F(RendererLinesTest, LinesQueueOnlyWithTheLineObject)
{
    const float square[] = {0, 0, 10, 0, 10, 10};
    gRenderer.DrawPolygonOutline(square, 3, 0xFF00FF00);
    ASSERT_EQ(gRenderer.queues.sketchLines.size(), 3u);
    const Renderer::SketchLine& closing = gRenderer.queues.sketchLines.back();
    EXPECT_EQ(closing.x1, 10.0f);
    EXPECT_EQ(closing.y1, 10.0f);
    EXPECT_EQ(closing.x2, 0.0f);
    EXPECT_EQ(closing.y2, 0.0f);
    EXPECT_EQ(closing.z1, 0.0f);
    EXPECT_EQ(closing.textureRow, 0);
    EXPECT_EQ(closing.colour, 0xFF00FF00u);

    // With lineReady cleared, neither call adds a line; the two calls give two messages in all,
    // each both shown on screen and logged.
    gRenderer.queues.lineReady = false;
    gRenderer.DrawPolygonOutline(square, 3, 0xFF00FF00);
    gRenderer.AddLine(0, 0, 1, 1, 0);
    EXPECT_EQ(gRenderer.queues.sketchLines.size(), 3u);
    EXPECT_EQ(ScreenCount("Tried to draw line but could not"), 2);
    EXPECT_EQ(Occurrences(LogFile(), "Tried to draw line but could not"), 2);
}

// Box2D metres are scaled by 100, so the point (1, 1) starts at x 100; b2Color's 0.5 green becomes
// 0x7F.
TEST_F(RendererLinesTest, DebugRendererQueuesBox2DShapesInPixels)
{
    DebugPhysicsRenderer draw;
    const b2Vec2 triangle[] = {{1, 1}, {2, 1}, {2, 2}};
    draw.DrawSolidPolygon(triangle, 3, b2Color(1.0f, 0.5f, 0.0f));
    ASSERT_EQ(gRenderer.queues.sketchLines.size(), 4u);  // the first point again, closed once more
    EXPECT_EQ(gRenderer.queues.sketchLines.front().x1, 100.0f);
    EXPECT_EQ(gRenderer.queues.sketchLines.front().colour, 0xFFFF7F00u);

    gRenderer.queues.sketchLines.clear();
    // The circle's first line starts at its rightmost point, (1 + 0.5) x 100 = 150.
    draw.DrawCircle(b2Vec2(1, 1), 0.5f, b2Color(0, 0, 1));
    EXPECT_EQ(gRenderer.queues.sketchLines.size(), 15u);
    EXPECT_EQ(gRenderer.queues.sketchLines.front().x1, 150.0f);
    EXPECT_EQ(gRenderer.queues.sketchLines.front().colour, 0xFF0000FFu);

    gRenderer.queues.sketchLines.clear();
    // The origin (3, 4) is (300, 400) in pixels; the red line's x1 of 290 and y2 of 410 each lie
    // 10 pixels from it.
    draw.DrawTransform(b2Transform(b2Vec2(3, 4), b2Rot(0)));
    ASSERT_EQ(gRenderer.queues.sketchLines.size(), 2u);
    EXPECT_FLOAT_EQ(gRenderer.queues.sketchLines.front().x1, 290.0f);
    EXPECT_FLOAT_EQ(gRenderer.queues.sketchLines.front().y2, 410.0f);
    EXPECT_EQ(gRenderer.queues.sketchLines.front().colour, 0xFFFF0000u);
}

}  // namespace
