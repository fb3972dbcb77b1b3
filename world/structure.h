#pragma once
#include <cstdint>
#include <list>
#include <vector>

#include "app/timer.h"
#include "world/delta_vector.h"
#include "world/world_link.h"

class Block;
class b2Body;

// A rigid group of welded blocks: one Box2D body carrying one polygon per block.
// The game state owns every structure; a structure lists its blocks but does not
// delete them.
class Structure {
public:
    Structure();
    // Releases the list only; the block-map code deletes the blocks.
    ~Structure();

    float GetOriginX() const { return originX; }
    float GetOriginY() const { return originY; }

    // Appends a block whose structure field already names this one, and turns its
    // position into an offset from the origin. The first block sets the origin.
    void AddBlock(Block* block);
    // Shifts every block's offset; the body is not touched. Used to line groups up.
    void MoveBlocks(float dx, float dy);
    // Gives every block that is neither stone nor goal this kind (1 on grab, 2 on release).
    void SetBlockKinds(int kind);
    // Whether the physics step holds this structure's body static; the step, which asks
    // for every structure, hands in the game's anchor-all flag read once.
    bool IsAnchored() const { return IsAnchored(gWorldLink->IsAnchorAll()); }
    bool IsAnchored(bool anchorAll) const;

    // Registers the body at the origin with this angle, then each block's shape.
    void CreateBody(float angle);
    // Deregisters every block's shape, then the body. Blocks and cells stay.
    void DestroyBody();

    // Welding (world/welding.cpp).
    // Appends the weld candidates between this structure's blocks and the other's.
    void CollectWeldPairs(std::vector<DeltaVector>& candidates, const Structure* other) const;
    // Appends the weld candidates against every other structure of the block map.
    void CollectAllWeldPairs(std::vector<DeltaVector>& candidates) const;
    // Welds the dropped group to every resting cell in reach; true if anything welded.
    bool WeldNearest();
    // Takes this structure out of the map, which takes its body down, hands every block
    // to the receiver's body and deletes this structure. Only a structure of the map has
    // a body to merge.
    void MergeInto(Structure* receiver);
    // Re-creates the body around its centre of mass, keeping angle and first block.
    void RebuildBody();

    // Splitting (world/splitting.cpp): splits this structure into its connected parts.
    void SplitDisconnected();

    // Outline queue: queues the lines of every visible block. The frame reads the clock
    // once and hands it to every structure; the rows re-roll against that reading.
    void Draw(int64_t now = Timer::Now());

    std::list<Block*> blocks;
    b2Body* body;
    float originX, originY;
};

// The one road on and off a map: a structure joins it with a new body, and leaving it
// takes the body down, the only place a body is destroyed. LeaveMap is false for a
// structure the map does not hold.
void JoinMap(std::list<Structure*>& map, Structure* structure, float angle);
bool LeaveMap(std::list<Structure*>& map, Structure* structure);
