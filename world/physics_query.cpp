#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <array>

#include "world/block.h"
#include "world/physics.h"
#include "world/structure.h"
#include "world/units.h"

namespace {

// At most this many fixtures are looked at per search.
constexpr int kMaxQueryShapes = 100;

// Collects the fixtures whose own box overlaps the query box; the tree's boxes are
// fattened, so each is tested again. Held on the stack: the hover runs every frame.
class OverlapQuery : public b2QueryCallback {
public:
    explicit OverlapQuery(const b2AABB& box) : box(box) {}

    bool ReportFixture(b2Fixture* fixture) override
    {
        if (b2TestOverlap(fixture->GetAABB(0), box))
            found[count++] = fixture;
        return count < kMaxQueryShapes;
    }

    const b2AABB box;
    std::array<b2Fixture*, kMaxQueryShapes> found;
    int count = 0;
};

// Counts the blocks whose own box overlaps the query box by more than the margin on
// both axes.
class BlockOverlapCount : public b2QueryCallback {
public:
    BlockOverlapCount(const b2AABB& box, float margin) : box(box), margin(margin) {}

    bool ReportFixture(b2Fixture* fixture) override
    {
        const b2AABB& own = fixture->GetAABB(0);
        if (Physics::DataOf(fixture)->block != nullptr &&
            b2Min(own.upperBound.x, box.upperBound.x) - b2Max(own.lowerBound.x, box.lowerBound.x) > margin &&
            b2Min(own.upperBound.y, box.upperBound.y) - b2Max(own.lowerBound.y, box.lowerBound.y) > margin)
            ++count;
        return true;
    }

    const b2AABB box;
    const float margin;
    int count = 0;
};

// Mean of the block's outline vertices, through its structure body, in metres.
b2Vec2 OutlineCentroid(const Block& block)
{
    const b2Transform& xf = block.structure->body->GetTransform();
    b2Vec2 sum(0.0f, 0.0f);
    for (const BoundPoint& vertex : block.outline)
        sum += b2Mul(xf, b2Vec2((block.x + vertex.x) * kMetresPerPixel, (block.y + vertex.y) * kMetresPerPixel));
    return (1.0f / static_cast<float>(block.outline.size())) * sum;
}

}  // namespace

Block* Physics::FindBlockAt(float radius, int x, int y) const
{
    const float r = radius * kMetresPerPixel;
    const b2Vec2 p(static_cast<float>(x) * kMetresPerPixel, static_cast<float>(y) * kMetresPerPixel);
    b2AABB box;
    box.lowerBound = p - b2Vec2(r, r);
    box.upperBound = p + b2Vec2(r, r);
    OverlapQuery query(box);
    world->QueryAABB(&query, box);

    float best = 3.4028235e38f;
    Block* nearest = nullptr;
    for (int i = 0; i < query.count; ++i) {
        b2Fixture* fixture = query.found[i];
        const bool inside = fixture->TestPoint(p);
        Block* block = DataOf(fixture)->block;
        if (!block)
            continue;
        if (inside)
            return block;
        const float distance = (OutlineCentroid(*block) - p).Length();
        if (distance < best) {
            best = distance;
            nearest = block;
        }
    }
    return nearest;
}

int Physics::CountBlocksOverlapping(float left, float top, float right, float bottom, float margin) const
{
    b2AABB box;
    box.lowerBound.Set(left * kMetresPerPixel, top * kMetresPerPixel);
    box.upperBound.Set(right * kMetresPerPixel, bottom * kMetresPerPixel);
    BlockOverlapCount query(box, margin * kMetresPerPixel);
    world->QueryAABB(&query, box);
    return query.count;
}
