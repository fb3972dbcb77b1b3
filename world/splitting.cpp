// Taking a block out of its welded group, and breaking a group into its connected parts.
#include <box2d/b2_body.h>

#include <algorithm>

#include "world/block.h"
#include "world/connect_point.h"
#include "world/physics.h"
#include "world/structure.h"
#include "world/world_link.h"

namespace {

// Linear search, used so that a block enters a gathering list at most once.
bool Holds(const std::vector<Block*>& blocks, const Block* block)
{
    return std::find(blocks.begin(), blocks.end(), block) != blocks.end();
}

}  // namespace

// Appends each distinct other block that a left, right, top or bottom link of any of this block's
// cells points at. Links back to this block and blocks already listed are skipped, so calling it
// with a non-empty list only adds new blocks.
void Block::CollectLinkedBlocks(std::vector<Block*>& linked) const
{
    for (const ConnectPoint* cell : cells) {
        for (const ConnectPoint* neighbour : {cell->left, cell->right, cell->top, cell->bottom}) {
            if (neighbour != nullptr && neighbour->block != this && !Holds(linked, neighbour->block))
                linked.push_back(neighbour->block);
        }
    }
}

// A depth-first flood fill. The early return on an already listed block ends cycles, so connected
// gains every block reachable through links exactly once, with this block entered first.
void Block::CollectConnectedBlocks(std::vector<Block*>& connected)
{
    if (Holds(connected, this))
        return;
    connected.push_back(this);
    std::vector<Block*> linked;
    CollectLinkedBlocks(linked);
    for (Block* block : linked)
        block->CollectConnectedBlocks(connected);
}

bool Block::SplitOff()
{
    Structure* group = structure;
    // A block that is alone in its group has nothing to split from.
    if (group->blocks.size() < 2)
        return false;
    group->blocks.remove(this);
    gPhysics.DeregisterBlock(this);

    // Where the block is on screen, tilt included.
    const float angle = group->body->GetAngle();
    SetPosition(GetBodyX(), GetBodyY());
    Structure* alone = new Structure();
    // AddBlock reads block->structure->originX, so the block must point at alone first. Alone's
    // origin is still 0, so the new origin becomes the block's own position, and its offset
    // becomes 0.
    structure = alone;

    // Cutting every link to another block takes this block out of the weld graph, so later
    // connectivity searches no longer reach it from the group.
    for (ConnectPoint* cell : cells) {
        if (cell->BottomLinksOtherBlock())
            cell->DetachBottom();
        if (cell->TopLinksOtherBlock())
            cell->DetachTop();
        if (cell->RightLinksOtherBlock())
            cell->DetachRight();
        if (cell->LeftLinksOtherBlock())
            cell->DetachLeft();
    }

    alone->AddBlock(this);
    gWorldLink->AddStructure(alone, angle);
    group->RebuildBody();
    alone->RebuildBody();
    return true;
}

// Each pass moves out the part holding the front block, until what remains is one connected part.
// For example, with A–B linked and C apart, the first pass gives part {A,B}, which is smaller than
// 3, so A and B move out. Then the part is {C}, whose size equals the size of blocks, and the loop
// ends.
void Structure::SplitDisconnected()
{
    const float angle = body->GetAngle();
    std::vector<Block*> part;
    // Needs at least one block, since front() on an empty list is undefined.
    blocks.front()->CollectConnectedBlocks(part);
    while (part.size() < blocks.size()) {
        // The part that holds the first block moves out, tilted as the group is and
        // exactly where it was: offsets stay in the group's frame, from the first block.
        Structure* split = new Structure();
        const Block* first = part.front();
        // The split's origin is the first block's body position, and every offset is shifted by
        // the first block's offset, so that block sits at 0,0.
        split->originX = first->GetBodyX();
        split->originY = first->GetBodyY();
        const float firstX = first->x;
        const float firstY = first->y;
        for (Block* block : part) {
            gPhysics.DeregisterBlock(block);
            blocks.remove(block);
            block->MoveBy(-firstX, -firstY);
            block->structure = split;
            split->blocks.push_back(block);
        }
        gWorldLink->AddStructure(split, angle);
        split->RebuildBody();
        RebuildBody();

        part.clear();
        // The moved blocks are gone from blocks, so the next fill starts from a block that
        // remains.
        blocks.front()->CollectConnectedBlocks(part);
    }
    // This runs even when no pass split anything.
    RebuildBody();
}
