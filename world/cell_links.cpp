// Linking cells side to side: the snap test, attach with converging sparks, detach with
// diverging sparks. Positions are unrotated world corners; the body's angle plays no part.
#include "world/block.h"
#include "world/connect_point.h"
#include "world/structure.h"
#include "world/world_link.h"

namespace {

using Side = ConnectPoint::Side;

// Two facing midpoints snap when they are closer than this (px).
constexpr float kSnapDistance = 15.0f;
constexpr int kSparksPerSide = 10;

// Everything that differs between the four sides of a cell.
struct SideRule {
    ConnectPoint* ConnectPoint::*link;
    bool ConnectPoint::*enabled;
    Side facing;
    b2Vec2 midpoint;        // from the cell's corner
    int joinX, joinY;       // offset of a same-block cell attached here, from this cell's
    b2Vec2 firstSpark;      // spark i sits at firstSpark + i * sparkStep from the corner
    b2Vec2 sparkStep;
    float attachAngle;
    float detachAngle;
};

// Indexed by ConnectPoint::Side (top, left, right, bottom).
const SideRule kSides[] = {
    {&ConnectPoint::top, &ConnectPoint::topEnabled, ConnectPoint::kBottom, {15.0f, 0.0f}, 0, -36,
     {0.0f, 0.0f}, {10.0f / 3.0f, 0.0f}, 1.570795f, 4.712385f},
    {&ConnectPoint::left, &ConnectPoint::leftEnabled, ConnectPoint::kRight, {0.0f, 18.0f}, -30, 0,
     {0.0f, 0.0f}, {0.0f, 4.0f}, 0.0f, 3.14159f},
    {&ConnectPoint::right, &ConnectPoint::rightEnabled, ConnectPoint::kLeft, {30.0f, 18.0f}, 30, 0,
     {30.0f, 0.0f}, {0.0f, 4.0f}, 3.14159f, 0.0f},
    {&ConnectPoint::bottom, &ConnectPoint::bottomEnabled, ConnectPoint::kTop, {15.0f, 36.0f}, 0, 36,
     {0.0f, 36.0f}, {10.0f / 3.0f, 0.0f}, 4.712385f, 1.570795f},
};

b2Vec2 Corner(const ConnectPoint& cell)
{
    return b2Vec2(cell.GetWorldX(), cell.GetWorldY());
}

b2Vec2 Midpoint(const ConnectPoint& cell, Side side)
{
    return Corner(cell) + kSides[side].midpoint;
}

bool IsFree(const ConnectPoint& cell, Side side)
{
    return cell.*kSides[side].link == nullptr && cell.*kSides[side].enabled;
}

// The one snap test, shared by welding's candidate search and its attach step, so the
// two can never disagree about a pair.
bool CanAttach(const ConnectPoint& cell, Side side, const ConnectPoint& other)
{
    const Side facing = kSides[side].facing;
    if (!IsFree(cell, side) || !IsFree(other, facing))
        return false;
    return (Midpoint(cell, side) - Midpoint(other, facing)).Length() < kSnapDistance;
}

template <typename AddSpark>
void ThrowSparks(const ConnectPoint& cell, Side side, float angle, AddSpark add)
{
    const SideRule& rule = kSides[side];
    const b2Vec2 corner = Corner(cell);
    for (int i = 0; i < kSparksPerSide; ++i) {
        const b2Vec2 at = corner + rule.firstSpark + static_cast<float>(i) * rule.sparkStep;
        add(at, angle);
    }
}

// Links `other` at the cell's side. Within a block it only sets the other cell's offset;
// across structures it moves the other structure into line; across blocks it throws
// converging sparks along the seam.
void Link(ConnectPoint& cell, Side side, ConnectPoint& other)
{
    const SideRule& rule = kSides[side];
    cell.*rule.link = &other;
    if (other.block == cell.block) {
        other.SetOffset(cell.x + rule.joinX, cell.y + rule.joinY);
        other.*kSides[rule.facing].link = &cell;
        return;
    }
    if (other.block->structure != cell.block->structure) {
        const b2Vec2 target = Corner(cell) + b2Vec2(static_cast<float>(rule.joinX), static_cast<float>(rule.joinY));
        other.MoveStructureTo(target.x, target.y);
    }
    if (cell.block->kind != BlockKind::kStone) {
        ThrowSparks(cell, side, rule.attachAngle,
                    [](b2Vec2 at, float angle) { gWorldLink->AddConvergingSparks(at.x, at.y, angle); });
    }
    other.*kSides[rule.facing].link = &cell;
}

void Attach(ConnectPoint& cell, Side side, ConnectPoint& other)
{
    // Stone cells take no weld from their side.
    if (cell.block->kind == BlockKind::kStone)
        return;
    Link(cell, side, other);
}

void Detach(ConnectPoint& cell, Side side)
{
    const SideRule& rule = kSides[side];
    ThrowSparks(cell, side, rule.detachAngle,
                [](b2Vec2 at, float angle) { gWorldLink->AddSparks(at.x, at.y, angle); });
    (cell.*rule.link)->*kSides[rule.facing].link = nullptr;
    cell.*rule.link = nullptr;
}

bool LinksOtherBlock(const ConnectPoint& cell, Side side)
{
    const ConnectPoint* linked = cell.*kSides[side].link;
    return linked != nullptr && linked->block != cell.block;
}

}  // namespace

b2Vec2 ConnectPoint::TopMidpoint() const { return Midpoint(*this, kTop); }
b2Vec2 ConnectPoint::BottomMidpoint() const { return Midpoint(*this, kBottom); }
b2Vec2 ConnectPoint::LeftMidpoint() const { return Midpoint(*this, kLeft); }
b2Vec2 ConnectPoint::RightMidpoint() const { return Midpoint(*this, kRight); }

bool ConnectPoint::CanAttachTop(const ConnectPoint* cell) const { return CanAttach(*this, kTop, *cell); }
bool ConnectPoint::CanAttachBottom(const ConnectPoint* cell) const { return CanAttach(*this, kBottom, *cell); }
bool ConnectPoint::CanAttachLeft(const ConnectPoint* cell) const { return CanAttach(*this, kLeft, *cell); }
bool ConnectPoint::CanAttachRight(const ConnectPoint* cell) const { return CanAttach(*this, kRight, *cell); }

void ConnectPoint::AttachTop(ConnectPoint* cell) { Attach(*this, kTop, *cell); }
void ConnectPoint::AttachBottom(ConnectPoint* cell) { Attach(*this, kBottom, *cell); }
void ConnectPoint::AttachLeft(ConnectPoint* cell) { Attach(*this, kLeft, *cell); }
void ConnectPoint::AttachRight(ConnectPoint* cell) { Attach(*this, kRight, *cell); }

void ConnectPoint::RestoreLink(Side side, ConnectPoint* cell) { Link(*this, side, *cell); }

void ConnectPoint::DetachTop() { Detach(*this, kTop); }
void ConnectPoint::DetachBottom() { Detach(*this, kBottom); }
void ConnectPoint::DetachLeft() { Detach(*this, kLeft); }
void ConnectPoint::DetachRight() { Detach(*this, kRight); }

bool ConnectPoint::TopLinksOtherBlock() const { return LinksOtherBlock(*this, kTop); }
bool ConnectPoint::BottomLinksOtherBlock() const { return LinksOtherBlock(*this, kBottom); }
bool ConnectPoint::LeftLinksOtherBlock() const { return LinksOtherBlock(*this, kLeft); }
bool ConnectPoint::RightLinksOtherBlock() const { return LinksOtherBlock(*this, kRight); }

bool ConnectPoint::TryAttach(ConnectPoint* cell)
{
    // The first side that snaps; for any two cells at most one can.
    const Side sides[] = {kTop, kBottom, kLeft, kRight};
    for (const Side side : sides) {
        if (!CanAttach(*this, side, *cell))
            continue;
        Attach(*this, side, *cell);
        if (this->*kSides[side].link != cell)
            return false;    // a stone cell links nothing
        Structure* staying = block->structure;
        if (staying != cell->block->structure)
            staying->MergeInto(cell->block->structure);
        return true;
    }
    return false;
}

void ConnectPoint::MoveStructureTo(float tx, float ty)
{
    block->structure->MoveBlocks(tx - GetWorldX(), ty - GetWorldY());
}
