#include "world/block_polygon.h"

#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>

#include "world/block.h"
#include "world/structure.h"
#include "world/units.h"

namespace {

// Box2D merges vertices closer than this, then needs a hull with area; it aborts on
// anything less. A hundredth of a square pixel is far below any real block.
constexpr float kWeldDistance = 0.5f * b2_linearSlop;
constexpr float kMinArea = 1e-6f;

bool HasArea(const b2Vec2* points, int count)
{
    b2Vec2 unique[b2_maxPolygonVertices];
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const bool merged = std::any_of(unique, unique + n, [&](const b2Vec2& kept) {
            return b2DistanceSquared(points[i], kept) < kWeldDistance * kWeldDistance;
        });
        if (!merged)
            unique[n++] = points[i];
    }
    // The hull is at least as large as the largest triangle of its points.
    float largest = 0.0f;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            for (int k = j + 1; k < n; ++k) {
                const float twice = b2Cross(unique[j] - unique[i], unique[k] - unique[i]);
                largest = std::max(largest, 0.5f * std::fabs(twice));
            }
        }
    }
    return largest > kMinArea;
}

}  // namespace

bool MakeBlockPolygon(const Block& block, b2PolygonShape* polygon)
{
    const int count = static_cast<int>(block.outline.size());
    if (count < 3 || count > b2_maxPolygonVertices)
        return false;
    // The block's offset, as its world position minus the origin.
    const Structure& structure = *block.structure;
    const float dx = (block.x + structure.originX) - structure.originX;
    const float dy = (block.y + structure.originY) - structure.originY;
    b2Vec2 points[b2_maxPolygonVertices];
    for (int i = 0; i < count; ++i) {
        const BoundPoint& vertex = block.outline[i];
        points[i].Set((vertex.x + dx) * kMetresPerPixel, (vertex.y + dy) * kMetresPerPixel);
    }
    if (!HasArea(points, count))
        return false;
    polygon->Set(points, count);
    return true;
}
