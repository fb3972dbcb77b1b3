/*
 * Turns Box2D's debug-draw calls into lines on gLineSink. Points are scaled from metres to pixels
 * with kPixelsPerMetre, and colours are packed with ToArgb. The solid shapes reuse the outline
 * methods. Transforms and points become small crosses drawn through DrawSegment.
 */
#include "world/debug_physics_renderer.h"

#include <cmath>
#include <vector>

#include "world/line_sink.h"
#include "world/units.h"

namespace {

// A circle is drawn as 15 points about 2 pi / 14 apart.
constexpr int kCirclePoints = 15;
constexpr float kCircleStep = 0.44879717f;
// Half-size of the cross marking a transform, metres.
constexpr float kCrossHalf = 0.1f;

}  // namespace

unsigned DebugPhysicsRenderer::ToArgb(const b2Color& color)
{
    // Each 0..1 channel is scaled to 0..255, truncated and masked to one byte, and alpha is always
    // 0xFF; e.g. (1, 0.5, 0) gives 0xFFFF7F00.
    const unsigned r = static_cast<unsigned>(static_cast<int>(color.r * 255.0f)) & 0xFF;
    const unsigned g = static_cast<unsigned>(static_cast<int>(color.g * 255.0f)) & 0xFF;
    const unsigned b = static_cast<unsigned>(static_cast<int>(color.b * 255.0f)) & 0xFF;
    return 0xFF000000u | r << 16 | g << 8 | b;
}

void DebugPhysicsRenderer::DrawPolygon(const b2Vec2* vertices, int32 vertexCount,
                                       const b2Color& color)
{
    // The first vertex again at the end; the outline closes the ring itself as well.
    std::vector<float> points;
    // Sends vertexCount + 1 points of two floats each. The index i % vertexCount maps the last one
    // back to vertex 0, so a triangle sends 4 points.
    points.reserve(2 * (vertexCount + 1));
    for (int i = 0; i <= vertexCount; ++i) {
        const b2Vec2& v = vertices[i % vertexCount];
        points.push_back(v.x * kPixelsPerMetre);
        points.push_back(v.y * kPixelsPerMetre);
    }
    gLineSink->DrawPolygonOutline(points.data(), vertexCount + 1, ToArgb(color));
}

void DebugPhysicsRenderer::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount,
                                            const b2Color& color)
{
    DrawPolygon(vertices, vertexCount, color);
}

void DebugPhysicsRenderer::DrawCircle(const b2Vec2& center, float radius, const b2Color& color)
{
    float points[2 * kCirclePoints];
    for (int i = 0; i < kCirclePoints; ++i) {
        // Point i sits at angle i steps. Point 14 lands about a full turn round, next to point 0.
        const float a = static_cast<float>(i) * kCircleStep;
        points[2 * i] = (center.x + radius * std::cos(a)) * kPixelsPerMetre;
        points[2 * i + 1] = (center.y + radius * std::sin(a)) * kPixelsPerMetre;
    }
    gLineSink->DrawPolygonOutline(points, kCirclePoints, ToArgb(color));
}

void DebugPhysicsRenderer::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2&,
                                           const b2Color& color)
{
    // The axis argument is ignored, so a solid circle is drawn as the plain outline.
    DrawCircle(center, radius, color);
}

void DebugPhysicsRenderer::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color)
{
    gLineSink->AddLine(p1.x * kPixelsPerMetre, p1.y * kPixelsPerMetre, p2.x * kPixelsPerMetre,
                      p2.y * kPixelsPerMetre, ToArgb(color));
}

void DebugPhysicsRenderer::DrawTransform(const b2Transform& xf)
{
    const b2Color red(1.0f, 0.0f, 0.0f);
    const b2Vec2 p = xf.p;
    // Two diagonals 0.2 m long cross at the transform's position. The rotation in xf is not drawn.
    DrawSegment(b2Vec2(p.x - kCrossHalf, p.y - kCrossHalf), b2Vec2(p.x + kCrossHalf, p.y + kCrossHalf),
                red);
    DrawSegment(b2Vec2(p.x - kCrossHalf, p.y + kCrossHalf), b2Vec2(p.x + kCrossHalf, p.y - kCrossHalf),
                red);
}

void DebugPhysicsRenderer::DrawPoint(const b2Vec2& p, float size, const b2Color& color)
{
    // Box2D gives the point's size in pixels: a cross of that size.
    const float half = 0.5f * size / kPixelsPerMetre;
    // Half is in metres. With 0.01 m per pixel, a size of 10 px gives 0.05 m, which DrawSegment
    // scales back to 5 px on each side of the point.
    DrawSegment(b2Vec2(p.x - half, p.y), b2Vec2(p.x + half, p.y), color);
    DrawSegment(b2Vec2(p.x, p.y - half), b2Vec2(p.x, p.y + half), color);
}
