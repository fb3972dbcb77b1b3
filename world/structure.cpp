/*
 * Keeps a structure's block list and origin, decides whether it is held static, and registers or
 * deregisters its physics body. AddBlock turns absolute positions into offsets from the origin,
 * which the first block sets. JoinMap and LeaveMap tie adding a structure to a map, or removing
 * it, to making or taking down its body.
 */
#include "world/structure.h"

#include <algorithm>

#include "app/log.h"
#include "world/block.h"
#include "world/block_colours.h"
#include "world/physics.h"
#include "world/world_link.h"

Structure::Structure() : body(nullptr), originX(0.0f), originY(0.0f) {}

Structure::~Structure() {}

void Structure::AddBlock(Block* block)
{
    // A duplicate is only logged, and the list and offsets stay unchanged.
    if (std::find(blocks.begin(), blocks.end(), block) != blocks.end()) {
        gLog.Print(Log::kScreen, "Tried to add the same child twice");
        return;
    }
    // Example: a first block at x=40, whose structure's origin is 0, gives an origin of 40 and an
    // offset of 0. A later block at x=70 then gets the offset 30.
    if (blocks.empty()) {
        originX = block->x + block->structure->originX;
        originY = block->y + block->structure->originY;
    }
    block->x -= originX;
    block->y -= originY;
    blocks.push_back(block);
}

void Structure::MoveBlocks(float dx, float dy)
{
    for (Block* block : blocks)
        block->MoveBy(dx, dy);
}

void Structure::SetBlockKinds(int kind)
{
    for (Block* block : blocks)
        block->SetKind(kind, false);
}

bool Structure::IsAnchored(bool anchorAll) const
{
    // The anchor-all flag settles it, and otherwise the first anchoring block ends the scan.
    if (anchorAll)
        return true;
    for (const Block* block : blocks) {
        switch (block->kind) {
        case BlockKind::kStone:
        case BlockKind::kGhost:
        case BlockKind::kGoal:
            return true;
        case BlockKind::kNormal:
            // The stored word, not the reported one.
            if (BlockColour::Anchors(block->colour))
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

void Structure::CreateBody(float angle)
{
    // The body is registered before the blocks' shapes, and DestroyBody undoes this in reverse:
    // shapes first, body last.
    gPhysics.RegisterStructure(this, angle);
    for (Block* block : blocks)
        gPhysics.RegisterBlock(block);
}

void Structure::DestroyBody()
{
    for (Block* block : blocks)
        gPhysics.DeregisterBlock(block);
    gPhysics.DeregisterStructure(this);
}

void JoinMap(std::list<Structure*>& map, Structure* structure, float angle)
{
    structure->CreateBody(angle);
    map.push_back(structure);
}

bool LeaveMap(std::list<Structure*>& map, Structure* structure)
{
    const auto found = std::find(map.begin(), map.end(), structure);
    // An unknown structure is left alone and its body is kept.
    if (found == map.end())
        return false;
    structure->DestroyBody();
    map.erase(found);
    return true;
}
