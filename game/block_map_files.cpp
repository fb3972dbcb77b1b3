// Saving the block map to a block-state file and loading it back.
#include <unordered_map>

#include "app/log.h"
#include "game/block_state_file.h"
#include "game/blockstates_folder.h"
#include "game/game_state.h"
#include "world/block.h"
#include "world/connect_point.h"
#include "world/physics.h"
#include "world/structure.h"

namespace {

// The map as file tables: structures, blocks and cells numbered in list order.
BlockStateFile CaptureMap(const std::list<Structure*>& structures)
{
    // Positions, links and outlines go into plain tables, and pointers become positions in those
    // tables.
    BlockStateFile file;
    file.structureCount = static_cast<uint32_t>(structures.size());
    std::unordered_map<const Block*, int> blockIndex;
    std::unordered_map<const ConnectPoint*, int> cellIndex;
    // Cells are only numbered on the first pass, because a cell may link to a cell of a later
    // block; links are resolved once every cell has its number.
    std::vector<const ConnectPoint*> cells;
    int structureIndex = 0;
    for (const Structure* structure : structures) {
        for (const Block* block : structure->blocks) {
            // The size before push_back is the record's own position, so the first block gets 0.
            blockIndex[block] = static_cast<int>(file.blocks.size());
            // The block's world position is its structure's origin plus its own offset, while its
            // outline stays block-local.
            BlockStateFile::BlockRecord record{structureIndex,
                                               structure->originX + block->x,
                                               structure->originY + block->y,
                                               block->kind,
                                               block->GetColour(),
                                               {}};
            for (const BoundPoint& vertex : block->outline)
                record.outline.push_back({vertex.x, vertex.y});
            file.blocks.push_back(record);
            // Cells are numbered block by block, the same order in which they reach file.cells.
            for (const ConnectPoint* cell : block->cells) {
                cellIndex[cell] = static_cast<int>(cells.size());
                cells.push_back(cell);
            }
        }
        ++structureIndex;
    }
    // A null link, or a cell outside this map, becomes -1, which the reader takes as "no
    // neighbour".
    const auto indexOf = [&cellIndex](const ConnectPoint* cell) {
        const auto found = cellIndex.find(cell);
        return found == cellIndex.end() ? -1 : found->second;
    };
    for (const ConnectPoint* cell : cells) {
        // The fields follow CellRecord's order: block, offsets, top, bottom, left and right flags,
        // then the left, right, top and bottom links.
        file.cells.push_back({blockIndex[cell->block], cell->x, cell->y, cell->topEnabled, cell->bottomEnabled,
                              cell->leftEnabled, cell->rightEnabled, indexOf(cell->left), indexOf(cell->right),
                              indexOf(cell->top), indexOf(cell->bottom)});
    }
    return file;
}

// The file's structures, built and linked, in file order; none has a body yet.
std::vector<Structure*> BuildStructures(const BlockStateFile& file)
{
    std::vector<Structure*> structures;
    for (uint32_t s = 0; s < file.structureCount; ++s)
        structures.push_back(new Structure());
    std::vector<Block*> blocks;
    for (const BlockStateFile::BlockRecord& record : file.blocks) {
        // record.structure is already in range, because the reader refuses any structure index at
        // or above the count.
        Block* block = new Block(structures[record.structure], record.colour, record.x, record.y, record.kind);
        for (const BlockStateFile::Vertex& vertex : record.outline)
            block->AddBoundPoint(vertex.x, vertex.y);
        blocks.push_back(block);
    }
    std::vector<ConnectPoint*> cells;
    for (const BlockStateFile::CellRecord& record : file.cells) {
        // Cells are made in file order, so cells[k] is file cell k, which the link pass below
        // relies on.
        ConnectPoint* cell = new ConnectPoint(blocks[record.block]);
        cell->SetOffset(record.x, record.y);
        // SetSides takes left, top, right, bottom, which is not the order the record stores the
        // flags in.
        cell->SetSides(record.leftEnabled, record.topEnabled, record.rightEnabled, record.bottomEnabled);
        cells.push_back(cell);
    }
    // Every stored link comes back, stone cells' too: the stone exemption is for
    // welding in play, and the file was checked to hold only mutual links.
    for (size_t k = 0; k < cells.size(); ++k) {
        const BlockStateFile::CellRecord& record = file.cells[k];
        const std::pair<ConnectPoint::Side, int> links[] = {
            {ConnectPoint::kLeft, record.left},
            {ConnectPoint::kRight, record.right},
            {ConnectPoint::kTop, record.top},
            {ConnectPoint::kBottom, record.bottom},
        };
        for (const auto& [side, neighbour] : links) {
            // A link of -1 means no neighbour, and the reader has refused every other negative or
            // out-of-range index.
            if (neighbour >= 0)
                cells[k]->RestoreLink(side, cells[neighbour]);
        }
    }
    return structures;
}

}  // namespace

bool GameState::SaveBlocks(const char* name, int failureFlags)
{
    // Parses the text into a throwaway file, so a pass means it survives both the reader and
    // CheckBlockStateFile.
    const auto readBack = [](std::string_view text, std::string& error) {
        BlockStateFile file;
        return ParseBlockStateFile(text, file, error);
    };
    return SaveBlockStateText(BlockStatePath(name), FormatBlockStateFile(CaptureMap(structures)), readBack,
                              failureFlags);
}

// The new file is read, parsed and checked in full before the current map is touched, so a bad
// file leaves the old map in place.
bool GameState::LoadBlocks(const char* name)
{
    const std::string path = BlockStatePath(name);
    std::string text;
    if (ReadBlockStateText(path, BlockStateFile::kMaxFileBytes, text) != FileStatus::kOpened)
        return false;
    BlockStateFile file;
    std::string error;
    if (!ParseBlockStateFile(text, file, error)) {
        gLog.Print(Log::kFile, "Could not load gamestate file: %s: %s", path.c_str(), error.c_str());
        return false;
    }

    checkpointIndex = 0;
    gPhysics.ResetHero();
    ReleaseMap();
    // The file holds unrotated positions, so every structure joins at angle 0.
    for (Structure* structure : BuildStructures(file))
        AddStructure(structure, 0.0f);
    return true;
}

// Runs before a load and before a move-assignment replaces the map.
void GameState::ReleaseMap()
{
    // Nothing may point into the blocks about to go.
    hovered = nullptr;
    // The grab and drag state would otherwise still refer to deleted blocks.
    grabbed = nullptr;
    dragState = kNotDragging;
    for (Structure* structure : structures) {
        for (Block* block : structure->blocks) {
            // Only blocks that hold a shape are deregistered from the physics.
            if (block->shape != nullptr)
                gPhysics.DeregisterBlock(block);
        }
        // Each structure leaves the physics after its blocks and before it is deleted.
        gPhysics.DeregisterStructure(structure);
        DeleteStructure(structure);
    }
    // The destructor and move-assignment walk this list, so it must not keep deleted pointers.
    structures.clear();
}
