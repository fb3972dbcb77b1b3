/*
 * Keeps structureBodies and blockShapes in step with the block map. A structure gets one body, and
 * each block one polygon fixture on it whose ShapeData points back to the block. Registration
 * refuses duplicates, blocks whose structure has no body and unusable outlines, and logs each
 * case. Deregistration drops the drag joint on the affected body before destroying anything. After
 * every change the hero is refiltered so the contact filter's rules are applied again. Clear
 * empties both lists in one pass before a reload.
 */
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <algorithm>

#include "app/log.h"
#include "world/block.h"
#include "world/block_polygon.h"
#include "world/body_mass.h"
#include "world/physics.h"
#include "world/structure.h"
#include "world/units.h"

namespace {

constexpr float kBlockFriction = 0.2f;
constexpr float kBlockDensity = 1.0f;

}  // namespace

void Physics::DestroyDragJoint()
{
    if (!dragJoint)
        return;
    // The body is read before DestroyJoint frees the joint. It is then refiltered, because Box2D
    // 2.4 does not re-filter on joint changes.
    b2Body* body = dragJoint->GetBodyB();
    world->DestroyJoint(dragJoint);
    dragJoint = nullptr;
    RefilterBody(body);
}

void Physics::ReleaseDragJointOn(const b2Body* body)
{
    // Compares the def's bodyB, not the live joint, so the body stays matched even when no joint
    // exists.
    if (dragJointDef.bodyB != body)
        return;
    DestroyDragJoint();
    // Forget the body too: a body created later at the same address is a new drag.
    dragJointDef.bodyB = nullptr;
}

void Physics::DestroyBlockShape(b2Fixture* fixture)
{
    // The data goes first: the contact callbacks raised by the destruction then see no
    // block on this side and still count down the hero's.
    ShapeData* data = DataOf(fixture);
    fixture->GetUserData().pointer = 0;
    fixture->GetBody()->DestroyFixture(fixture);
    // With the shape pointer cleared, a later DeregisterBlock for this block only logs and
    // returns. The data is deleted last, after the block was reached through it.
    data->block->shape = nullptr;
    delete data;
}

void Physics::RegisterStructure(Structure* structure, float angle)
{
    // A structure counts as registered if it has a body or any listed body points to it. Either
    // case logs and returns without making a second body.
    const bool listed = std::any_of(structureBodies.begin(), structureBodies.end(),
                                    [&](b2Body* body) { return StructureOf(body) == structure; });
    if (structure->body || listed) {
        gLog.Print(Log::kScreen, "Duplicate Structure Registration");
        return;
    }
    // Without fixtures the body stays static; its first block makes it dynamic.
    b2BodyDef def;
    // Origin pixels to metres; e.g. (1200, 400) px gives (12, 4) m.
    def.position.Set(structure->originX * kMetresPerPixel, structure->originY * kMetresPerPixel);
    def.angle = angle;
    def.userData.pointer = reinterpret_cast<uintptr_t>(structure);
    b2Body* body = world->CreateBody(&def);
    structure->body = body;
    structureBodies.push_back(body);
    RefilterHero();
}

void Physics::DeregisterStructure(Structure* structure)
{
    b2Body* body = structure->body;
    // A structure never registered or already deregistered is left alone.
    if (!body || std::find(structureBodies.begin(), structureBodies.end(), body) == structureBodies.end())
        return;
    ReleaseDragJointOn(body);
    // Callers deregister every block first; shapes left here mean a broken order.
    while (b2Fixture* fixture = body->GetFixtureList()) {
        gLog.Print(Log::kFile | Log::kScreen, "Had to clean shape list.");
        // Dropped from blockShapes before destruction so the list never holds a freed fixture.
        blockShapes.remove(fixture);
        DestroyBlockShape(fixture);
    }
    body->GetUserData().pointer = 0;
    world->DestroyBody(body);
    structureBodies.remove(body);
    structure->body = nullptr;
    RefilterHero();
}

void Physics::RegisterBlock(Block* block)
{
    // A non-null shape only logs here. Registration goes on unless blockShapes already lists this
    // block.
    if (block->shape)
        gLog.Print(Log::kScreen, "Duplicate Block Registration");
    const bool listed = std::any_of(blockShapes.begin(), blockShapes.end(),
                                    [&](b2Fixture* f) { return DataOf(f)->block == block; });
    if (listed) {
        gLog.Print(Log::kScreen, "Duplicate Block Registration");
        return;
    }
    b2Body* parent = nullptr;
    // RegisterStructure refuses a second body for a structure, so at most one body matches.
    for (b2Body* body : structureBodies) {
        if (StructureOf(body) == block->structure)
            parent = body;
    }
    if (!parent) {
        gLog.Print(Log::kFile, "Could not find parent body on block registration.");
        return;
    }
    b2PolygonShape polygon;
    // When no polygon can be made, the block keeps no shape and is not listed in blockShapes.
    if (!MakeBlockPolygon(*block, &polygon)) {
        gLog.Print(Log::kFile, "Block with an outline of %i vertices has no usable shape; left out of the world.",
                   static_cast<int>(block->outline.size()));
        return;
    }

    b2FixtureDef def;
    def.shape = &polygon;
    def.friction = kBlockFriction;
    def.restitution = 0.0f;
    def.density = kBlockDensity;
    def.userData.pointer = reinterpret_cast<uintptr_t>(new ShapeData{nullptr, block, 0});
    b2Fixture* fixture = parent->CreateFixture(&def);
    // Mass is recomputed from all the body's shapes after each addition. The body is woken so the
    // new shape takes part at once.
    SetMassFromShapes(parent);
    parent->SetAwake(true);

    block->shape = fixture;
    blockShapes.push_back(fixture);
    // The new fixture and the hero both get their contacts filtered again under the current rules.
    fixture->Refilter();
    RefilterHero();
}

void Physics::DeregisterBlock(Block* block)
{
    if (!block->shape) {
        gLog.Print(Log::kFile | Log::kScreen, "Re-Deregister Block");
        return;
    }
    // The block's fixture is found through its data, not through block->shape.
    const auto it = std::find_if(blockShapes.begin(), blockShapes.end(),
                                 [&](b2Fixture* f) { return DataOf(f)->block == block; });
    if (it == blockShapes.end())
        return;
    b2Fixture* fixture = *it;
    // The drag joint goes first, while the body still has this shape.
    ReleaseDragJointOn(fixture->GetBody());
    blockShapes.erase(it);
    DestroyBlockShape(fixture);
    RefilterHero();
}

void Physics::Clear()
{
    // Block shapes go first so each body is empty when destroyed. Both lists are cleared only
    // after the loops that iterate them.
    for (b2Fixture* fixture : blockShapes) {
        ReleaseDragJointOn(fixture->GetBody());
        DestroyBlockShape(fixture);
    }
    for (b2Body* body : structureBodies) {
        ReleaseDragJointOn(body);
        // The structures outlive their bodies until the next block map replaces them;
        // without a body they stay safe to keep.
        StructureOf(body)->body = nullptr;
        body->GetUserData().pointer = 0;
        world->DestroyBody(body);
    }
    blockShapes.clear();
    structureBodies.clear();
}
