/*
 * Decides for each fixture pair whether Box2D lets them collide, from the block and hero entries
 * in each fixture's shape data.
 */
#include "world/contact_filter.h"

#include <box2d/b2_fixture.h>

#include <utility>

#include "world/block.h"
#include "world/physics.h"
#include "world/world_link.h"

bool PhysicsContactFilter::ShouldCollide(b2Fixture* first, b2Fixture* second)
{
    Physics::ShapeData* x = Physics::DataOf(first);
    Physics::ShapeData* y = Physics::DataOf(second);
    if (!x || !y)
        return false;
    // X is the block side of a block-hero pair.
    if (y->block && x->hero)
        std::swap(x, y);
    if (!x->block)
        return true;
    const Block& a = *x->block;
    if (y->hero && a.kind == BlockKind::kGhost)
        return false;
    if (!y->block)
        return true;
    const Block& b = *y->block;
    // While everything is anchored, two blocks collide only if one of them is stone.
    if (a.kind != BlockKind::kStone && b.kind != BlockKind::kStone && gWorldLink->IsAnchorAll())
        return false;
    // A ghost passes through other ghosts and hovered blocks; the next test covers the same pair
    // in the other order.
    if (a.kind == BlockKind::kGhost && (b.kind == BlockKind::kGhost || b.hovered))
        return false;
    if (a.hovered && b.kind == BlockKind::kGhost)
        return false;
    return true;
}
