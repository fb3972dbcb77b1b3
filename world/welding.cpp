// Welding a dropped group to the resting groups its cells now face, and the body work
// that merging and splitting share.
#include <box2d/b2_body.h>

#include <cfloat>

#include "world/block.h"
#include "world/body_mass.h"
#include "world/connect_point.h"
#include "world/physics.h"
#include "world/structure.h"
#include "world/units.h"
#include "world/world_link.h"

namespace {

using SideTest = bool (ConnectPoint::*)(const ConnectPoint*) const;
using MidpointOf = b2Vec2 (ConnectPoint::*)() const;

// The four ways an own cell c can face another cell d, in collection order: the side
// test on c, c's facing midpoint and d's.
struct FacingPair {
    SideTest canAttach;
    MidpointOf ownMidpoint;
    MidpointOf otherMidpoint;
};
const FacingPair kFacingPairs[] = {
    {&ConnectPoint::CanAttachTop, &ConnectPoint::TopMidpoint, &ConnectPoint::BottomMidpoint},
    {&ConnectPoint::CanAttachBottom, &ConnectPoint::BottomMidpoint, &ConnectPoint::TopMidpoint},
    {&ConnectPoint::CanAttachLeft, &ConnectPoint::LeftMidpoint, &ConnectPoint::RightMidpoint},
    {&ConnectPoint::CanAttachRight, &ConnectPoint::RightMidpoint, &ConnectPoint::LeftMidpoint},
};

// The nearest candidate; the earlier one on a tie.
const DeltaVector& Nearest(const std::vector<DeltaVector>& candidates)
{
    float best = FLT_MAX;
    size_t index = 0;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const float distance = b2Vec2(candidates[i].dx, candidates[i].dy).Length();
        if (distance < best) {
            best = distance;
            index = i;
        }
    }
    return candidates[index];
}

}  // namespace

void Block::CollectWeldPairs(const Block* other, std::vector<DeltaVector>& candidates) const
{
    // Stone and goal never weld from their side; only normal blocks take a weld.
    if (kind == BlockKind::kStone || kind == BlockKind::kGoal || other->kind != BlockKind::kNormal)
        return;
    for (ConnectPoint* own : cells) {
        for (ConnectPoint* resting : other->cells) {
            for (const FacingPair& pair : kFacingPairs) {
                if (!(own->*pair.canAttach)(resting))
                    continue;
                const b2Vec2 at = (resting->*pair.otherMidpoint)();
                const b2Vec2 delta = (own->*pair.ownMidpoint)() - at;
                candidates.push_back(DeltaVector{resting, own, at.x, at.y, delta.x, delta.y});
            }
        }
    }
}

void Structure::CollectWeldPairs(std::vector<DeltaVector>& candidates, const Structure* other) const
{
    for (Block* own : blocks) {
        for (Block* resting : other->blocks)
            own->CollectWeldPairs(resting, candidates);
    }
}

void Structure::CollectAllWeldPairs(std::vector<DeltaVector>& candidates) const
{
    for (Structure* other : gWorldLink->Structures()) {
        if (other != this)
            CollectWeldPairs(candidates, other);
    }
}

bool Structure::WeldNearest()
{
    std::vector<DeltaVector> candidates;
    CollectAllWeldPairs(candidates);
    bool welded = false;
    while (!candidates.empty()) {
        const DeltaVector nearest = Nearest(candidates);
        Structure* resting = nearest.other->block->structure;
        // Every pair with that group, taken before the nearest pair moves this one.
        candidates.clear();
        CollectWeldPairs(candidates, resting);
        nearest.other->TryAttach(nearest.own);
        for (const DeltaVector& pair : candidates)
            pair.other->TryAttach(pair.own);
        // A pass that merged nothing would find the same pairs again.
        if (nearest.other->block->structure != this)
            break;
        welded = true;
        candidates.clear();
        CollectAllWeldPairs(candidates);
    }
    if (!welded)
        return false;
    DestroyBody();
    CreateBody(0.0f);
    RebuildBody();
    return true;
}

void Structure::MergeInto(Structure* receiver)
{
    // Leaving the map takes the body down, once; the blocks then move onto the
    // receiver's body.
    gWorldLink->RemoveStructure(this);
    for (Block* block : blocks) {
        block->SetStructure(receiver);
        receiver->blocks.push_back(block);
        gPhysics.RegisterBlock(block);
    }
    blocks.clear();
    originX = 0.0f;
    originY = 0.0f;
    delete this;
}

void Structure::RebuildBody()
{
    const float angle = body->GetAngle();
    const b2Vec2 shift = kPixelsPerMetre * ShapesLocalCentre(body);
    const Block* first = blocks.front();
    const b2Vec2 before(first->GetBodyX(), first->GetBodyY());

    DestroyBody();
    originX += shift.x;
    originY += shift.y;
    for (Block* block : blocks)
        block->MoveBy(-shift.x, -shift.y);
    CreateBody(angle);

    // The centre of mass now sits at the origin; put the first block back where it was.
    originX += before.x - first->GetBodyX();
    originY += before.y - first->GetBodyY();
    body->SetTransform(kMetresPerPixel * b2Vec2(originX, originY), angle);
}
