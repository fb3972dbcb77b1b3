// Once per frame every visible block queues its sloped outline edges and its cells'
// seams as sketch lines; the line texture rows are re-rolled every tenth of a second.
#include "app/timer.h"
#include "platform/random.h"
#include "world/block.h"
#include "world/connect_point.h"
#include "world/line_sink.h"
#include "world/structure.h"
#include "world/world_link.h"

namespace {

constexpr float kRollSeconds = 0.1f;

bool RollDue(int64_t stamp, int64_t now)
{
    return gTimer.Elapsed(stamp, now) > kRollSeconds;
}

}  // namespace

void Structure::Draw(int64_t now)
{
    // Block::Draw skips a hidden block itself.
    for (Block* block : blocks)
        block->Draw(now);
}

void Block::Draw(int64_t now)
{
    if (!gLineSink->IsBlockVisible(this))
        return;
    if (RollDue(frameStamp, now)) {
        textureFrame = Rand() % 6;
        frameStamp = now;
    }
    // Axis-parallel edges are left to the cells' seams.
    const size_t count = outline.size();
    for (size_t i = 0; i < count; ++i) {
        const BoundPoint& from = outline[i];
        const BoundPoint& to = outline[(i + 1) % count];
        if (from.y == to.y || from.x == to.x)
            continue;
        const b2Vec2 a = ToWorld(from.x, from.y);
        const b2Vec2 b = ToWorld(to.x, to.y);
        gLineSink->AddSketchLine(a.x, a.y, b.x, b.y, GetTextureFrame(), GetShade());
    }
    for (ConnectPoint* cell : cells)
        cell->Draw(now);
}

void ConnectPoint::Draw(int64_t now)
{
    if (RollDue(seamStamp, now)) {
        for (int side : {kTop, kLeft, kRight, kBottom})
            seamFrames[side] = Rand() % 8;
        seamStamp = now;
    }
    // A seam between linked cells shows once, from the lower or right-hand cell, where
    // the colours differ; the hovered block and stone show every enabled side.
    const bool shown = gWorldLink->IsHovered(block) || block->kind == BlockKind::kStone;
    const uint32_t shade = block->GetShade();
    auto sameColour = [this](const ConnectPoint* other) { return other->block->GetColour() == block->GetColour(); };
    auto queue = [&](float x1, float y1, float x2, float y2, int side) {
        const b2Vec2 a = ToWorld(x1, y1);
        const b2Vec2 b = ToWorld(x2, y2);
        gLineSink->AddSketchLine(a.x, a.y, b.x, b.y, seamFrames[side], shade);
    };
    if (topEnabled && !(top != nullptr && sameColour(top) && !shown))
        queue(0, 0, kWidth, 0, kTop);
    if (bottomEnabled && !(bottom != nullptr && !shown))
        queue(0, kHeight, kWidth, kHeight, kBottom);
    if (leftEnabled && !(left != nullptr && sameColour(left) && !shown))
        queue(0, 0, 0, kHeight, kLeft);
    if (rightEnabled && !(right != nullptr && !shown))
        queue(kWidth, 0, kWidth, kHeight, kRight);
}
