/*
 * Builds a block's 30 x 36 pixel cells and places them: a cell's unrotated world corner is its
 * integer offset plus its block's offset plus the structure origin, while ToWorld goes through the
 * body's transform.
 */
#include "world/connect_point.h"

#include "app/timer.h"
#include "world/block.h"
#include "world/structure.h"

ConnectPoint::ConnectPoint(Block* block)
    : x(0),
      y(0),
      bottomEnabled(true),
      topEnabled(true),
      leftEnabled(false),
      rightEnabled(false),
      block(block),
      seamFrames{0, 0, 0, 0},
      left(nullptr),
      right(nullptr),
      top(nullptr),
      bottom(nullptr),
      seamStamp(Timer::Now())
{
    // From here the block holds the cell and deletes it in its own destructor.
    block->AddCell(this);
}

void ConnectPoint::SetSides(bool leftOn, bool topOn, bool rightOn, bool bottomOn)
{
    leftEnabled = leftOn;
    topEnabled = topOn;
    rightEnabled = rightOn;
    bottomEnabled = bottomOn;
}

void ConnectPoint::SetOffset(int offsetX, int offsetY)
{
    x = offsetX;
    y = offsetY;
}

float ConnectPoint::GetWorldX() const
{
    return block->structure->originX + block->x + static_cast<float>(x);
}

float ConnectPoint::GetWorldY() const
{
    return block->structure->originY + block->y + static_cast<float>(y);
}

b2Vec2 ConnectPoint::ToWorld(float localX, float localY) const
{
    return block->ToWorld(static_cast<float>(x) + localX, static_cast<float>(y) + localY);
}
