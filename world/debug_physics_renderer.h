#pragma once
#include <box2d/b2_draw.h>

// Queues Box2D's debug shapes as world lines, in pixels. The step keeps its flags at
// 0, so nothing is drawn through it during play.
class DebugPhysicsRenderer : public b2Draw {
public:
    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                         const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

    // Box2D's colour as an opaque ARGB word.
    static unsigned ToArgb(const b2Color& color);
};
