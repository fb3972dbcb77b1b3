#pragma once
#include <box2d/b2_math.h>

#include <cstdint>

class Block;

// One 30 x 36 pixel cell of a block. Links to neighbouring cells are always mutual.
class ConnectPoint {
public:
    static constexpr int kWidth = 30;
    static constexpr int kHeight = 36;
    // Seam texture rows, in this order.
    enum Side { kTop = 0, kLeft = 1, kRight = 2, kBottom = 3 };

    // Appends the new cell to the block; top and bottom enabled, no links.
    explicit ConnectPoint(Block* block);

    void SetSides(bool left, bool top, bool right, bool bottom);
    void SetOffset(int offsetX, int offsetY);

    // Unrotated world corner: structure origin + block offset + cell offset.
    float GetWorldX() const;
    float GetWorldY() const;
    // A cell-local point (px) through the structure body's transform, in world px.
    b2Vec2 ToWorld(float localX, float localY) const;

    // Cell links (world/cell_links.cpp). `this` stays where it is; `cell` is the other.
    // Side midpoints of the unrotated world corner.
    b2Vec2 TopMidpoint() const;
    b2Vec2 BottomMidpoint() const;
    b2Vec2 LeftMidpoint() const;
    b2Vec2 RightMidpoint() const;
    // Whether this side and the other cell's facing side are free, enabled and
    // closer than the snap distance.
    bool CanAttachTop(const ConnectPoint* cell) const;
    bool CanAttachBottom(const ConnectPoint* cell) const;
    bool CanAttachLeft(const ConnectPoint* cell) const;
    bool CanAttachRight(const ConnectPoint* cell) const;
    // Link the other cell at this side, lining it up, with converging sparks.
    void AttachTop(ConnectPoint* cell);
    void AttachBottom(ConnectPoint* cell);
    void AttachLeft(ConnectPoint* cell);
    void AttachRight(ConnectPoint* cell);
    // Break the link at this side at both ends, with sparks.
    void DetachTop();
    void DetachBottom();
    void DetachLeft();
    void DetachRight();
    // Links the other cell at a side as a saved map has it: an attach from which
    // a stone cell is not exempt (stone throws no sparks).
    void RestoreLink(Side side, ConnectPoint* cell);
    // Attaches by the first side test that passes and merges the two structures;
    // true if the cells were linked.
    bool TryAttach(ConnectPoint* cell);
    // The side is linked to a cell of another block.
    bool TopLinksOtherBlock() const;
    bool BottomLinksOtherBlock() const;
    bool LeftLinksOtherBlock() const;
    bool RightLinksOtherBlock() const;
    // Moves this cell's whole structure so that the cell's corner lands on the point.
    void MoveStructureTo(float tx, float ty);

    // Outline queue: queues the cell's side lines, at the frame's clock reading now.
    void Draw(int64_t now);

    int x, y;
    bool bottomEnabled, topEnabled, leftEnabled, rightEnabled;
    Block* block;
    int seamFrames[4];
    ConnectPoint* left;
    ConnectPoint* right;
    ConnectPoint* top;
    ConnectPoint* bottom;
    int64_t seamStamp;
};
