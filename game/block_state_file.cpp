/*
 * Turns block-state text into a BlockStateFile and back again. Parser reads the records in a fixed
 * order: the structure and block counts, then each block's line with its outline vertex lines
 * ended by "-1", then the cell count, one line per cell, and finally one link line per cell. Its
 * first fault stops the read. ParseBlockStateFile checks the whole file only after every record
 * has read cleanly. Writer prints the same order in the classic locale, and AsText and AsSaved
 * give the checks the exact text a save writes and the value that text reads back as.
 */
#include "game/block_state_file.h"

#include <cmath>
#include <locale>
#include <sstream>

#include "game/block_state_checks.h"
#include "platform/text_reader.h"

namespace {

using CellRecord = BlockStateFile::CellRecord;

// Reads the file's records in order; the first fault stops it with a reason.
class Parser {
public:
    Parser(std::string_view text, std::string& error) : reader(text, error) {}

    // Blocks come before cells so each cell's block index can be checked against blockCount, and
    // link lines come last so every target can be checked against cellCount.
    bool Read(BlockStateFile& file)
    {
        uint32_t blockCount = 0;
        // A count above kMaxCount is refused before any record is read.
        if (!ReadCount("structure count", file.structureCount) || !ReadCount("block count", blockCount))
            return false;
        for (uint32_t b = 0; b < blockCount; ++b) {
            // The record is added before it is read, so on failure the file keeps a partial
            // record; the caller still gets false.
            file.blocks.emplace_back();
            if (!ReadBlock(b, file.structureCount, file.blocks.back()))
                return false;
        }
        uint32_t cellCount = 0;
        if (!ReadCount("cell count", cellCount))
            return false;
        for (uint32_t c = 0; c < cellCount; ++c) {
            file.cells.emplace_back();
            if (!ReadCell(c, blockCount, file.cells.back()))
                return false;
        }
        for (uint32_t c = 0; c < cellCount; ++c) {
            if (!ReadLinks(c, cellCount, file.cells[c]))
                return false;
        }
        if (!reader.AtEnd())
            return reader.Fail("unexpected data after the last link line");
        return true;
    }

private:
    bool ReadBlock(uint32_t index, uint32_t structureCount, BlockStateFile::BlockRecord& block)
    {
        if (!ReadIndex("block", index))
            return false;
        // The block's line is kept so later messages such as "line L: block N" point at it.
        block.line = reader.Line();
        if (!ReadInt("structure index", block.structure))
            return false;
        if (block.structure < 0 || static_cast<uint32_t>(block.structure) >= structureCount)
            return reader.Fail("block " + std::to_string(index) + " names structure " +
                        std::to_string(block.structure) + " of " + std::to_string(structureCount));
        if (!ReadCoordinate("block x", block.x) || !ReadCoordinate("block y", block.y) ||
            !ReadInt("block kind", block.kind))
            return false;
        // Only kinds 0 to 3 are taken; the colour that follows gets no range check.
        if (block.kind < 0 || block.kind > 3)
            return reader.Fail("block kind " + std::to_string(block.kind) + " is not 0 to 3");
        if (!reader.ReadNumber("block colour", block.colour))
            return false;
        return ReadOutline(index, block.outline);
    }

    // Vertex lines "j x y" numbered from 0, ended by "-1".
    bool ReadOutline(uint32_t blockIndex, std::vector<BlockStateFile::Vertex>& outline)
    {
        // Reads vertex lines until the "-1" marker.
        for (;;) {
            int j = 0;
            if (!ReadInt("outline vertex index", j))
                return false;
            if (j == -1)
                break;
            // Vertices must come in order from 0; "0", "2" fails with "2 where 1 was due".
            if (j != static_cast<int>(outline.size()))
                return reader.Fail("outline vertex index " + std::to_string(j) + " where " +
                            std::to_string(outline.size()) + " was due");
            // The cap is tested before the push, so an outline holds at most kMaxOutline vertices.
            if (outline.size() == BlockStateFile::kMaxOutline)
                return reader.Fail("outline of block " + std::to_string(blockIndex) + " has more than " +
                            std::to_string(BlockStateFile::kMaxOutline) + " vertices");
            BlockStateFile::Vertex vertex{};
            if (!ReadCoordinate("vertex x", vertex.x) || !ReadCoordinate("vertex y", vertex.y))
                return false;
            outline.push_back(vertex);
        }
        // Too few vertices are only caught at the end marker.
        if (outline.size() < BlockStateFile::kMinOutline)
            return reader.Fail("outline of block " + std::to_string(blockIndex) + " has " +
                        std::to_string(outline.size()) + " vertices");
        return true;
    }

    bool ReadCell(uint32_t index, uint32_t blockCount, CellRecord& cell)
    {
        if (!ReadIndex("cell", index) || !ReadInt("cell's block index", cell.block))
            return false;
        if (cell.block < 0 || static_cast<uint32_t>(cell.block) >= blockCount)
            return reader.Fail("cell " + std::to_string(index) + " names block " + std::to_string(cell.block) +
                        " of " + std::to_string(blockCount));
        // The flags are read in the order top, bottom, left, right, which is the order the writer
        // prints them in.
        return ReadOffset("cell x offset", cell.x) && ReadOffset("cell y offset", cell.y) &&
               ReadBool("top flag", cell.topEnabled) && ReadBool("bottom flag", cell.bottomEnabled) &&
               ReadBool("left flag", cell.leftEnabled) && ReadBool("right flag", cell.rightEnabled);
    }

    bool ReadLinks(uint32_t index, uint32_t cellCount, CellRecord& cell)
    {
        if (!ReadIndex("link line", index))
            return false;
        // Links are read left, right, top, bottom; mutual links and matching offsets are tested
        // later, in CheckLinks.
        for (int* link : {&cell.left, &cell.right, &cell.top, &cell.bottom}) {
            if (!ReadInt("neighbour index", *link))
                return false;
            // -1 means no neighbour, and any lower value or any index at or past cellCount is
            // refused.
            if (*link < -1 || (*link >= 0 && static_cast<uint32_t>(*link) >= cellCount))
                return reader.Fail("cell " + std::to_string(index) + " links cell " + std::to_string(*link) +
                            " of " + std::to_string(cellCount));
        }
        return true;
    }

    // Each record starts with its own position in its table.
    bool ReadIndex(const char* record, uint32_t expected)
    {
        uint32_t index = 0;
        if (!reader.ReadNumber(record, index))
            return false;
        // For example, a third block line that starts with "4" fails with "block index 4 where 2
        // was due".
        if (index != expected)
            return reader.Fail(std::string(record) + " index " + std::to_string(index) + " where " +
                        std::to_string(expected) + " was due");
        return true;
    }

    bool ReadCount(const char* what, uint32_t& count)
    {
        if (!reader.ReadNumber(what, count))
            return false;
        if (count > BlockStateFile::kMaxCount)
            return reader.Fail(std::string(what) + " " + std::to_string(count) + " is above " +
                        std::to_string(BlockStateFile::kMaxCount));
        return true;
    }

    bool ReadCoordinate(const char* what, float& value)
    {
        if (!reader.ReadNumber(what, value))
            return false;
        // NaN and infinities are refused along with any magnitude over kMaxCoordinate.
        if (!std::isfinite(value) || std::fabs(value) > BlockStateFile::kMaxCoordinate)
            return reader.Fail(std::string(what) + " " + reader.QuotedToken() + " is out of range");
        return true;
    }

    bool ReadOffset(const char* what, int& value)
    {
        if (!ReadInt(what, value))
            return false;
        // The int is compared as a double against the same limit as float coordinates.
        if (std::fabs(static_cast<double>(value)) > BlockStateFile::kMaxCoordinate)
            return reader.Fail(std::string(what) + " " + std::to_string(value) + " is out of range");
        return true;
    }

    bool ReadInt(const char* what, int& value) { return reader.ReadNumber(what, value); }

    bool ReadBool(const char* what, bool& value)
    {
        if (!reader.Take(what))
            return false;
        // Only the exact tokens "0" and "1" are taken, so "2" or "true" fails.
        if (reader.Token() != "0" && reader.Token() != "1")
            return reader.Fail(std::string(what) + " " + reader.QuotedToken() + " is not 0 or 1");
        value = reader.Token() == "1";
        return true;
    }

    TextReader reader;
};
}  // namespace

bool ParseBlockStateFile(std::string_view text, BlockStateFile& file, std::string& error)
{
    // Resetting first keeps records of an earlier file out of this one.
    file = BlockStateFile();
    // The checks only run after a clean parse, since they expect every index in range.
    return Parser(text, error).Read(file) && CheckBlockStateFile(file, error);
}

namespace {

// The writer's number forms: plain decimals, floats in the stream's default form.
class Writer {
public:
    // The classic locale keeps '.' as the decimal point and adds no digit grouping, whatever the
    // global locale is.
    Writer() { out.imbue(std::locale::classic()); }

    template <typename T>
    Writer& operator<<(const T& value)
    {
        // Floats are printed in the stream's default form of six significant digits, for example
        // 1234567.0f becomes "1.23457e+06".
        out << value;
        return *this;
    }
    Writer& Bool(bool value)
    {
        // Writes '1' or '0', the only tokens ReadBool takes.
        out << (value ? '1' : '0');
        return *this;
    }
    std::string Text() const { return out.str(); }

private:
    std::ostringstream out;
};

}  // namespace

std::string AsText(float value)
{
    // Uses the same Writer as a save, so the checks see the exact text a save produces.
    Writer w;
    w << value;
    return w.Text();
}

float AsSaved(float value)
{
    const std::string text = AsText(value);
    float read = 0.0f;
    // Reads the text back, so 1234567.0f comes out as 1234570.0f.
    std::from_chars(text.data(), text.data() + text.size(), read);
    return read;
}

std::string FormatBlockStateFile(const BlockStateFile& file)
{
    Writer w;
    // The counts come first, as Parser::Read expects.
    w << file.structureCount << '\n' << file.blocks.size() << '\n';
    for (size_t b = 0; b < file.blocks.size(); ++b) {
        const BlockStateFile::BlockRecord& block = file.blocks[b];
        w << b << ' ' << block.structure << ' ' << block.x << ' ' << block.y << ' ' << block.kind << ' '
          << block.colour << " \n";
        for (size_t j = 0; j < block.outline.size(); ++j)
            w << j << ' ' << block.outline[j].x << ' ' << block.outline[j].y << '\n';
        // Vertex lines are numbered from 0, and "-1" ends each outline.
        w << "-1\n";
    }
    w << file.cells.size() << '\n';
    for (size_t c = 0; c < file.cells.size(); ++c) {
        const CellRecord& cell = file.cells[c];
        w << c << ' ' << cell.block << ' ' << cell.x << ' ' << cell.y << ' ';
        w.Bool(cell.topEnabled) << ' ';
        w.Bool(cell.bottomEnabled) << ' ';
        w.Bool(cell.leftEnabled) << ' ';
        w.Bool(cell.rightEnabled) << '\n';
    }
    // Link lines follow all cell lines, in the same order Parser reads them.
    for (size_t c = 0; c < file.cells.size(); ++c) {
        const CellRecord& cell = file.cells[c];
        w << c << ' ' << cell.left << ' ' << cell.right << ' ' << cell.top << ' ' << cell.bottom << '\n';
    }
    return w.Text();
}
