#pragma once
#include <box2d/b2_math.h>

#include <cstdint>
#include <vector>

#include "world/bound_point.h"
#include "world/delta_vector.h"

class ConnectPoint;
class Structure;
class b2Fixture;

// What a block is: stone never moves, a ghost is being dragged, the goal wins the level.
namespace BlockKind {
constexpr int kStone = 0;
constexpr int kGhost = 1;
constexpr int kNormal = 2;
constexpr int kGoal = 3;
}  // namespace BlockKind

// One coloured polygon of a structure, made of 30 x 36 pixel cells. Owns its cells.
class Block {
public:
    // Builds the block at a world position and adds it to the structure, whose origin
    // then turns that position into an offset.
    Block(Structure* structure, uint32_t colour, float x, float y, int kind);
    // Deletes the cells. Neither leaves the structure nor deregisters the shape.
    ~Block();

    Structure* GetStructure() const { return structure; }
    void SetColour(uint32_t newColour) { colour = newColour; }
    // The colour the game compares: stone and goal report their own.
    uint32_t GetColour() const;
    float GetTint() const;
    // Colour of the block's outline and seam lines: alpha on top, a grey below.
    uint32_t GetShade() const;
    // Texture row: 7 for stone, 6 for the goal, else the rolled frame.
    int GetTextureFrame() const;

    // Unrotated world position of the reference point.
    float GetWorldX() const;
    float GetWorldY() const;
    // The reference point through the structure body's transform; needs a body.
    float GetBodyX() const;
    float GetBodyY() const;
    // A block-local point (px) through the structure body's transform, in world px.
    b2Vec2 ToWorld(float localX, float localY) const;

    void MoveBy(float dx, float dy);
    void SetPosition(float newX, float newY);
    void ResetTint();
    // Stone and goal blocks keep their kind unless forced.
    void SetKind(int newKind, bool force);
    // Moves the block to another structure keeping its unrotated world position;
    // touches neither structure's block list.
    void SetStructure(Structure* newStructure);
    void AddCell(ConnectPoint* cell);
    void AddBoundPoint(float vx, float vy);

    // Welding (world/welding.cpp): appends the candidates between this block and another.
    void CollectWeldPairs(const Block* other, std::vector<DeltaVector>& candidates) const;

    // Splitting (world/splitting.cpp).
    // Appends each other block linked to one of this block's cells, once.
    void CollectLinkedBlocks(std::vector<Block*>& linked) const;
    // Appends this block and, depth first, every block connected to it, once.
    void CollectConnectedBlocks(std::vector<Block*>& connected);
    // Takes this block out of its group into a structure of its own; false when alone.
    bool SplitOff();

    // Outline queue: queues the sloped outline edges and the cells' lines if visible,
    // at the frame's clock reading now.
    void Draw(int64_t now);

    b2Fixture* shape;
    uint32_t colour;
    int kind;
    float tint;
    float x, y;
    int textureFrame;
    int64_t frameStamp;
    Structure* structure;
    bool hovered;
    std::vector<ConnectPoint*> cells;
    std::vector<BoundPoint> outline;
};
