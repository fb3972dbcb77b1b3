// Putting new blocks into the block map and taking groups out of it.
#include <iterator>
#include <utility>

#include "app/log.h"
#include "game/block_shapes.h"
#include "game/block_state_file.h"
#include "game/game_state.h"
#include "platform/random.h"
#include "world/block.h"
#include "world/block_colours.h"
#include "world/connect_point.h"
#include "world/physics.h"
#include "world/structure.h"

namespace {

// New blocks are refused while more shapes than this are registered.
constexpr size_t kBlockCap = 650;
// A new block is not added where it would lie on this many blocks: a heap one higher
// than that is still below what loading a map allows.
constexpr int kMostBlocksAtOneSpot = BlockStateFile::kMaxOverlaps / 2;
constexpr int kCellWidth = ConnectPoint::kWidth;
constexpr int kCellHeight = ConnectPoint::kHeight;

const SideFlags& FlagsOfCell(const BlockShape& shape, int index, int cellCount)
{
    if (cellCount == 1)
        return shape.single;
    if (index == 0)
        return shape.first;
    return index == cellCount - 1 ? shape.last : shape.inner;
}

void SetFlags(ConnectPoint* cell, const SideFlags& flags)
{
    cell->SetSides(flags.left, flags.top, flags.right, flags.bottom);
}

}  // namespace

GameState::~GameState()
{
    for (Structure* structure : structures)
        DeleteStructure(structure);
}

GameState& GameState::operator=(GameState&& other)
{
    if (this == &other)
        return *this;
    ReleaseMap();
    GameStateRecord::operator=(std::move(other));
    // The map moved in is this record's alone now.
    other.structures.clear();
    return *this;
}

void GameState::DeleteStructure(Structure* structure)
{
    for (Block* block : structure->blocks)
        delete block;
    delete structure;
}

void GameState::AddBlock(int type, int n, float x, float y)
{
    if (gPhysics.blockShapes.size() > kBlockCap) {
        gLog.Print(Log::kScreen, "Block cap reached. No new blocks allowed.");
        return;
    }
    const uint32_t colour = BlockColour::kDrawn[Rand() % BlockColour::kDrawn.size()];
    if (type < 0 || type >= static_cast<int>(std::size(kBlockShapes))) {
        gLog.Print(Log::kFile, "ERROR: Unknown Block Type %d", type);
        return;
    }
    // Blocks of no cells cannot be drawn or given a body; no caller asks for one.
    if (n < 1) {
        gLog.Print(Log::kFile, "ERROR: Block of %d cells", n);
        return;
    }
    // The block menu puts every new block at the same spot of the view, and held in
    // place they would heap up there, click by click, past what a map may hold.
    if (gPhysics.CountBlocksOverlapping(x, y, x + static_cast<float>(kCellWidth * n), y + kCellHeight,
                                        BlockStateFile::kOverlapTolerance) >= kMostBlocksAtOneSpot) {
        gLog.Print(Log::kScreen | Log::kFile, "No room for a new block here. Drag some blocks away or move the view.");
        return;
    }
    const BlockShape& shape = kBlockShapes[type];

    Structure* structure = new Structure();
    Block* block = new Block(structure, colour, x, y, BlockKind::kNormal);
    for (const OutlineVertex& vertex : shape.outline)
        block->AddBoundPoint(OutlineCoordinate(vertex.x, n), vertex.y);

    ConnectPoint* previous = new ConnectPoint(block);
    SetFlags(previous, FlagsOfCell(shape, 0, n));
    for (int k = 1; k < n; ++k) {
        ConnectPoint* cell = new ConnectPoint(block);
        previous->AttachRight(cell);
        SetFlags(cell, FlagsOfCell(shape, k, n));
        previous = cell;
    }
    AddStructure(structure, 0.0f);
}

void GameState::BuildDefaultMap()
{
    // Two rows of four-cell rectangles, bricked half a block apart.
    constexpr int kBlocksPerRow = 30;
    constexpr float kBlockLength = 4 * kCellWidth;
    constexpr float kLowerRowY = 732.0f;
    constexpr float kUpperRowY = kLowerRowY - kCellHeight;
    for (int i = 0; i < kBlocksPerRow; ++i) {
        AddBlock(0, 4, kBlockLength * i, kLowerRowY);
        AddBlock(0, 4, kBlockLength * i - kBlockLength / 2, kUpperRowY);
    }
}

bool GameState::RemoveStructure(Structure* structure)
{
    return LeaveMap(structures, structure);
}

void GameState::AddStructure(Structure* structure, float angle)
{
    JoinMap(structures, structure, angle);
}

void GameState::DeleteHovered()
{
    if ((sandbox || editorMode) && dragState == kNotDragging && hovered != nullptr) {
        Structure* group = hovered->structure;
        RemoveStructure(group);
        DeleteStructure(group);
        hovered = nullptr;
    }
    // The scene editor's delete, during a drag too. Each root deletes at most one
    // selected sprite below it; a root is never deleted itself.
    if (editorMode) {
        for (const std::unique_ptr<Node>& root : layerRoots)
            root->DeleteSelected();
    }
}

void GameState::CycleColour()
{
    if (!(sandbox || editorMode) || hovered == nullptr)
        return;
    if (hovered->kind != BlockKind::kGhost && hovered->kind != BlockKind::kNormal)
        return;
    // Stone and the goal report words outside the cycle.
    if (const BlockColour::Rule* rule = BlockColour::Find(hovered->GetColour()))
        hovered->SetColour(rule->next);
}
