/*
 * Keeps one block's colour, kind, tint, offset within its structure and its owned cells. Stone and
 * goal kinds override the stored colour, tint and texture row in the getters, so the stored fields
 * survive a kind change. World getters add the structure origin back, and ToWorld needs the
 * structure's Box2D body.
 */
#include "world/block.h"

#include <box2d/b2_body.h>

#include "app/timer.h"
#include "world/block_colours.h"
#include "world/connect_point.h"
#include "world/structure.h"
#include "world/units.h"

namespace {

// Ghosts start at half tint, every other kind at full; the constructor and ResetTint share this.
float ResetTintFor(int kind)
{
    return kind == BlockKind::kGhost ? 0.5f : 1.0f;
}

}  // namespace

Block::Block(Structure* structure, uint32_t colour, float x, float y, int kind)
    : shape(nullptr),
      colour(colour),
      kind(kind),
      tint(1.0f),
      x(x),
      y(y),
      textureFrame(0),
      frameStamp(0),
      structure(structure),
      hovered(false)
{
    // Stone reports grey; a block built from that word is stored blue, so a stone
    // block forced into a normal one draws blue.
    if (this->colour == BlockColour::kStone)
        this->colour = BlockColour::kBlue;
    structure->AddBlock(this);
    frameStamp = Timer::Now();
    tint = ResetTintFor(kind);
}

Block::~Block()
{
    // The block owns its cells; each ConnectPoint registers itself through AddCell.
    for (ConnectPoint* cell : cells)
        delete cell;
}

uint32_t Block::GetColour() const
{
    if (kind == BlockKind::kStone)
        return BlockColour::kStone;
    if (kind == BlockKind::kGoal)
        return BlockColour::kGoal;
    return colour;
}

float Block::GetTint() const
{
    return kind == BlockKind::kStone ? 1.0f : tint;
}

uint32_t Block::GetShade() const
{
    constexpr uint32_t kOpaqueBlack = 0xFF000000;
    if (kind == BlockKind::kStone)
        return kOpaqueBlack;
    if (tint > 1.0f) {
        // Above 1 the excess becomes an opaque grey: tint 1.2 gives 51, so 0xFF333333.
        const uint32_t grey = static_cast<uint32_t>(static_cast<int>((tint - 1.0f) * 255.0f)) & 0xFF;
        return kOpaqueBlack | grey * 0x010101u;
    }
    if (tint < 1.0f)
        return static_cast<uint32_t>(static_cast<int>(tint * 255.0f)) << 24;
    return kOpaqueBlack;
}

int Block::GetTextureFrame() const
{
    if (kind == BlockKind::kStone)
        return 7;
    if (kind == BlockKind::kGoal)
        return 6;
    return textureFrame;
}

float Block::GetWorldX() const
{
    return structure->originX + x;
}

float Block::GetWorldY() const
{
    return structure->originY + y;
}

float Block::GetBodyX() const
{
    return ToWorld(0.0f, 0.0f).x;
}

float Block::GetBodyY() const
{
    return ToWorld(0.0f, 0.0f).y;
}

b2Vec2 Block::ToWorld(float localX, float localY) const
{
    // Pixels go to metres for Box2D's transform, and the result is scaled back to pixels.
    const b2Vec2 local((x + localX) * kMetresPerPixel, (y + localY) * kMetresPerPixel);
    return kPixelsPerMetre * b2Mul(structure->body->GetTransform(), local);
}

void Block::MoveBy(float dx, float dy)
{
    x += dx;
    y += dy;
}

void Block::SetPosition(float newX, float newY)
{
    x = newX;
    y = newY;
}

void Block::ResetTint()
{
    tint = ResetTintFor(kind);
}

void Block::SetKind(int newKind, bool force)
{
    // Without force, stone and goal return early, so their tint is left alone too.
    if (!force && (kind == BlockKind::kStone || kind == BlockKind::kGoal))
        return;
    kind = newKind;
    ResetTint();
}

void Block::SetStructure(Structure* newStructure)
{
    // Passing through the world position keeps the block in place: offset 20 on origin 100 is 120,
    // which on origin 90 is offset 30.
    x += structure->originX;
    y += structure->originY;
    structure = newStructure;
    x -= structure->originX;
    y -= structure->originY;
}

void Block::AddCell(ConnectPoint* cell)
{
    cells.push_back(cell);
}

void Block::AddBoundPoint(float vx, float vy)
{
    outline.push_back(BoundPoint{vx, vy});
}
