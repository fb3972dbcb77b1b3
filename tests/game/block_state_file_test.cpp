/*
 * Tests the text format directly: FormatBlockStateFile writes a BlockStateFile table and
 * ParseBlockStateFile reads one back, reporting failure through its error string. Fixed texts and
 * the line-editing helpers from block_state_texts supply the inputs. Tables are checked to format
 * exactly and to round-trip, to accept any white space as a separator, and to refuse every
 * truncation and each malformed case with a reason. Heaps are checked up to their limits, and
 * errors must begin with the line number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/block_state_file.h"
#include "tests/support/block_state_texts.h"

namespace {

using namespace blocktext;

// The table kRectangle should format to: one structure and one kind-2 block at (0, 732) with four
// cells 30 apart, where cell c links left to c - 1 (-1 for cell 0) and right to c + 1 (-1 for cell
// 3); only the end cells keep their outer side enabled.
BlockStateFile RectangleTable()
{
    BlockStateFile file;
    file.structureCount = 1;
    file.blocks.push_back({0, 0.0f, 732.0f, 2, 4888395u, {{0, 0}, {120, 0}, {120, 36}, {0, 36}}});
    const bool right[] = {false, false, false, true};
    for (int c = 0; c < 4; ++c)
        file.cells.push_back({0, 30 * c, 0, true, true, c == 0, right[c], c - 1, c == 3 ? -1 : c + 1, -1, -1});
    return file;
}

TEST(BlockStateFile, WritesFloatsWithSixSignificantDigitsInGeneralForm)
{
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {732.0f, "732"},       {0.5f, "0.5"},          {-60.0f, "-60"},      {1234.567f, "1234.57"},
        {999999.0f, "999999"}, {1000000.0f, "1e+06"},  {0.0001f, "0.0001"},  {0.00001f, "1e-05"},
        {0.0f, "0"},           {36.25f, "36.25"},      {-0.125f, "-0.125"},  {3540.0f, "3540"},
    };
    for (const auto& c : cases) {
        BlockStateFile file = RectangleTable();
        file.blocks[0].x = c.value;
        EXPECT_EQ(Lines(FormatBlockStateFile(file))[2], "0 0 " + std::string(c.text) + " 732 2 4888395 ") << c.value;
    }
}

TEST(BlockStateFile, WritesTheRectangleExactly)
{
    EXPECT_EQ(FormatBlockStateFile(RectangleTable()), kRectangle);
}

TEST(BlockStateFile, ReadsWhatItWrites)
{
    BlockStateFile file;
    std::string error;
    ASSERT_TRUE(ParseBlockStateFile(kRectangle, file, error)) << error;
    EXPECT_EQ(FormatBlockStateFile(file), kRectangle);

    ASSERT_TRUE(ParseBlockStateFile(kTwoStructures, file, error)) << error;
    EXPECT_EQ(FormatBlockStateFile(file), kTwoStructures);
}

TEST(BlockStateFile, TakesAnyWhiteSpaceAsSeparator)
{
    // The file is rebuilt once with CRLF line ends and once as a single tab-separated line, and
    // both must parse to the same table.
    std::string crlf;
    for (const char c : std::string(kRectangle))
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::string oneLine = kRectangle;
    for (char& c : oneLine)
        c = c == '\n' ? '\t' : c;

    for (const std::string& text : {crlf, oneLine}) {
        BlockStateFile file;
        std::string error;
        ASSERT_TRUE(ParseBlockStateFile(text, file, error)) << error;
        EXPECT_EQ(FormatBlockStateFile(file), kRectangle);
    }
}

TEST(BlockStateFile, EveryTruncationIsRefused)
{
    const std::string text = kRectangle;
    // Only the final line feed may go.
    for (size_t cut = 0; cut + 1 < text.size(); ++cut) {
        BlockStateFile file;
        std::string error;
        // Every prefix, from the empty text up to one byte short of the last, must fail.
        EXPECT_FALSE(ParseBlockStateFile(text.substr(0, cut), file, error)) << "cut at " << cut;
    }
}

// The reason only has to contain the given phrase. In the six-digit case, 10000.03 is written as
// 10000, which leaves the outline collinear. In the spread case, 4100 px lies beyond the 4096 px
// reach.
TEST(BlockStateFile, MalformedFilesAreRefusedWithAReason)
{
    const std::string rect = kRectangle;
    const struct {
        const char* name;
        std::string text;
        std::string reason;
    } cases[] = {
        {"empty file", "", "file ends"},
        {"structure index out of range", WithLine(rect, 3, "0 1 0 732 2 4888395 "), "names structure 1 of 1"},
        {"negative structure index", WithLine(rect, 3, "0 -1 0 732 2 4888395 "), "names structure -1"},
        {"cell's block out of range", WithLine(rect, 10, "0 1 0 0 1 1 1 0"), "names block 1 of 1"},
        {"link out of range", WithLine(rect, 17, "3 2 4 -1 -1"), "links cell 4 of 4"},
        {"link below -1", WithLine(rect, 17, "3 2 -2 -1 -1"), "links cell -2"},
        {"block index out of sequence", WithLine(rect, 3, "5 0 0 732 2 4888395 "), "index 5 where 0"},
        {"cell index out of sequence", WithLine(rect, 11, "0 0 30 0 1 1 0 0"), "index 0 where 1"},
        {"link index out of sequence", WithLine(rect, 15, "3 0 2 -1 -1"), "index 3 where 1"},
        {"vertex index out of sequence", WithLine(rect, 5, "2 120 0"), "vertex index 2 where 1"},
        {"word for a float", WithLine(rect, 3, "0 0 zero 732 2 4888395 "), "\"zero\" is not a number"},
        {"fraction for an int", WithLine(rect, 10, "0 0 0.5 0 1 1 1 0"), "\"0.5\" is not a number"},
        {"trailing junk on a number", WithLine(rect, 5, "1 120x 0"), "\"120x\" is not a number"},
        {"negative colour", WithLine(rect, 3, "0 0 0 732 2 -1 "), "\"-1\" is not a number"},
        {"colour beyond 32 bits", WithLine(rect, 3, "0 0 0 732 2 4294967296 "), "out of range"},
        {"not a bool", WithLine(rect, 10, "0 0 0 0 1 2 1 0"), "\"2\" is not 0 or 1"},
        {"unknown kind", WithLine(rect, 3, "0 0 0 732 4 4888395 "), "kind 4 is not 0 to 3"},
        {"nan position", WithLine(rect, 3, "0 0 nan 732 2 4888395 "), "out of range"},
        {"infinite vertex", WithLine(rect, 5, "1 inf 0"), "out of range"},
        {"far-away position", WithLine(rect, 3, "0 0 1e9 732 2 4888395 "), "out of range"},
        {"huge cell offset", WithLine(rect, 10, "0 0 -2147483648 0 1 1 1 0"), "out of range"},
        {"2 vertices", RectangleWithTwoVertices(), "has 2 vertices"},
        {"9 vertices", RectangleWithNineVertices(), "more than 8 vertices"},
        {"collinear outline", WithLine(WithLine(rect, 6, "2 60 0"), 7, "3 30 0"), "encloses no area"},
        {"tiny outline", WithLine(WithLine(WithLine(rect, 5, "1 8 0"), 6, "2 8 8"), 7, "3 0 8"), "is too small"},
        {"outline flattened by the save's six digits",
         WithLine(WithLine(WithLine(WithLine(rect, 4, "0 0 10000"), 5, "1 100 10000"), 6, "2 50 10000.03"), 7,
                  "3 25 10000.015"),
         "once saved, outline of block 0 encloses no area"},
        {"structure spread over the world",
         WithLine(WithLine(kTwoStructures, 3, "0 0 0 0 2 1 "), 9, "1 0 -60 4100 2 1 "),
         "block 1 lies more than 4096 px from the first block of its structure"},
        {"repeated vertex", WithLine(rect, 6, "2 120 0.5"), "vertices 1 and 2 coincide"},
        {"one-sided link", WithLine(rect, 15, "1 -1 2 -1 -1"), "cell 0's right link to cell 1 is not linked back"},
        {"link to itself", WithLine(rect, 14, "0 -1 1 0 0"), "links the cell to itself"},
        {"link across structures", LinkAcrossStructures(), "joins two structures"},
        {"link beside a cell elsewhere in the block", WithLine(rect, 11, "1 0 31 0 1 1 0 0"),
         "cell 0's right link to cell 1 does not match their offsets"},
        {"heap of blocks", OneCellHeap(BlockStateFile::kMaxOverlaps + 2, "500", "500"),
         "line 3: block 0 at (500, 500) lies on more than " + std::to_string(BlockStateFile::kMaxOverlaps) +
             " other blocks"},
        {"too many low heaps", LowHeaps(BlockStateFile::kMaxOverlappingPairs + 1),
         "lies on block " + std::to_string(2 * BlockStateFile::kMaxOverlappingPairs) + ", one pair more than the " +
             std::to_string(BlockStateFile::kMaxOverlappingPairs) + " a map may hold"},
        {"heap of blocks in one structure", OneCellHeap(BlockStateFile::kMaxOverlaps + 2, "500", "500", true),
         "block 0 at (500, 500) lies on more than"},
        {"heap of the most blocks", OneCellHeap(static_cast<int>(BlockStateFile::kMaxCount), "500", "500"),
         "block 0 at (500, 500) lies on more than"},
        {"too many structures", WithLine(rect, 1, "4294967295"), "above 4096"},
        {"too many cells", WithLine(rect, 9, "4097"), "above 4096"},
        {"more records than counted", rect + "4 3 -1 -1 -1\n", "unexpected data"},
    };
    for (const auto& c : cases) {
        BlockStateFile file;
        std::string error;
        EXPECT_FALSE(ParseBlockStateFile(c.text, file, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

TEST(BlockStateFile, TakesHeapsUpToTheLimit)
{
    // kMaxOverlaps + 1 blocks in one heap means each lies on exactly kMaxOverlaps others, the
    // limit; one block more is refused above.
    const int most = BlockStateFile::kMaxOverlaps + 1;
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"highest heap", OneCellHeap(most, "500", "500")},
        {"highest heap in one structure", OneCellHeap(most, "500", "500", true)},
        {"most low heaps", LowHeaps(BlockStateFile::kMaxOverlappingPairs)},
    };
    for (const auto& c : cases) {
        BlockStateFile file;
        std::string error;
        EXPECT_TRUE(ParseBlockStateFile(c.text, file, error)) << c.name << ": " << error;
    }
}

TEST(BlockStateFile, ReasonsCarryTheLineNumber)
{
    BlockStateFile file;
    std::string error;
    EXPECT_FALSE(ParseBlockStateFile(WithLine(kRectangle, 12, "2 0 60 0 1 1 0 x"), file, error));
    EXPECT_EQ(error.rfind("line 12: ", 0), 0u) << error;
}

}  // namespace
