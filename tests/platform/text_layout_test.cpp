#include <gtest/gtest.h>

#include "platform/gfx/text_layout.h"

namespace {

// Every character 10 pixels wide, lines 20 high.
int Measure(const char*, size_t length) { return static_cast<int>(length) * 10; }

struct Placed {
    std::string text;
    int x, y, width;
};

// Each line's [begin, end) range is cut from the text and paired with its x, y and width. When
// layout is given, the whole result is also copied out for tests that check bounds or height.
std::vector<Placed> Lines(const std::string& text, TextRect rect, unsigned flags, TextLayout* layout = nullptr)
{
    const TextLayout result = LayoutText(text, rect, flags, 20, Measure);
    std::vector<Placed> placed;
    for (const TextLine& line : result.lines)
        placed.push_back({text.substr(line.begin, line.end - line.begin), line.x, line.y, line.width});
    if (layout)
        *layout = result;
    return placed;
}

void ExpectLines(const std::vector<Placed>& actual, const std::vector<Placed>& expected)
{
    // Asserting on the size first stops the loop from indexing past the shorter vector. Each
    // mismatch is tagged with its line index.
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].text, expected[i].text) << i;
        EXPECT_EQ(actual[i].x, expected[i].x) << i;
        EXPECT_EQ(actual[i].y, expected[i].y) << i;
        EXPECT_EQ(actual[i].width, expected[i].width) << i;
    }
}

TEST(TextLayoutTest, CalcRectMeasuresFromTheTopLeftCorner)
{
    TextLayout layout;
    // "FPS:60.00" is 9 characters, so 90 wide: right is 10 + 90 = 100 and bottom is 32 + 20 = 52.
    Lines("FPS:60.00", {10, 32, 0, 0}, DT_CALCRECT, &layout);
    EXPECT_EQ(layout.bounds.left, 10);
    EXPECT_EQ(layout.bounds.top, 32);
    EXPECT_EQ(layout.bounds.right, 100);
    EXPECT_EQ(layout.bounds.bottom, 52);

    // The widest line "abcd" gives 40, and two lines give 2 x 20 = 40 of height.
    Lines("ab\nabcd", {0, 0, 0, 0}, DT_CALCRECT, &layout);
    EXPECT_EQ(layout.bounds.right, 40);
    EXPECT_EQ(layout.bounds.bottom, 40);
}

TEST(TextLayoutTest, LineBreaksAndAlignment)
{
    // Worked placements: centred x = 100 + (200 - 40) / 2 = 180, right x = 300 - 40 = 260,
    // vertically centred y = 100 + (100 - 20) / 2 = 140, and two bottom lines start at 200 - 40 =
    // 160.
    const TextRect box = {100, 100, 300, 200};  // 200 x 100
    const struct {
        const char* name;
        std::string text;
        unsigned flags;
        std::vector<Placed> lines;
    } cases[] = {
        {"top left", "abc", DT_NOCLIP, {{"abc", 100, 100, 30}}},
        {"newlines break", "ab\n\ncd", 0, {{"ab", 100, 100, 20}, {"", 100, 120, 0}, {"cd", 100, 140, 20}}},
        {"single line ignores breaks", "ab\ncd", DT_SINGLELINE, {{"ab\ncd", 100, 100, 50}}},
        {"centred", "abcd", DT_CENTER, {{"abcd", 180, 100, 40}}},
        {"right", "abcd", DT_RIGHT, {{"abcd", 260, 100, 40}}},
        {"vertically centred", "abcd", DT_VCENTER, {{"abcd", 100, 140, 40}}},
        {"bottom", "ab\ncd", DT_BOTTOM, {{"ab", 100, 160, 20}, {"cd", 100, 180, 20}}},
        {"centred block", "aa bb cc dd ee ff ggg", DT_CENTER | DT_VCENTER | DT_WORDBREAK,
         {{"aa bb cc dd ee ff", 115, 130, 170}, {"ggg", 185, 150, 30}}},
        {"right bottom wrapped", "aaaa bbbb cccc dddd eeee", DT_RIGHT | DT_BOTTOM | DT_WORDBREAK,
         {{"aaaa bbbb cccc dddd", 110, 160, 190}, {"eeee", 260, 180, 40}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectLines(Lines(c.text, box, c.flags), c.lines);
    }
}

TEST(TextLayoutTest, WordBreakKeepsLongWordsWholeAndDropsBlanksAtBreaks)
{
    // A 100-wide box fits 10 characters, yet the 21-letter word gets a line of its own, 210 wide,
    // rather than being split.
    ExpectLines(Lines("a abcdefghijklmnopqrstu b", {0, 0, 100, 100}, DT_WORDBREAK),
                {{"a", 0, 0, 10}, {"abcdefghijklmnopqrstu", 0, 20, 210}, {"b", 0, 40, 10}});
    // The four blanks at the break are dropped, so the first line is 40 wide, not 80, and the
    // second starts at "efgh".
    ExpectLines(Lines("abcd    efgh", {0, 0, 60, 100}, DT_WORDBREAK), {{"abcd", 0, 0, 40}, {"efgh", 0, 20, 40}});
    // A paragraph break inside wrapped text starts a new line of its own.
    ExpectLines(Lines("abc def\n\nghi", {0, 0, 50, 100}, DT_WORDBREAK),
                {{"abc", 0, 0, 30}, {"def", 0, 20, 30}, {"", 0, 40, 0}, {"ghi", 0, 60, 30}});
}

TEST(TextLayoutTest, EmptyTextHasNoLines)
{
    TextLayout layout;
    // With no lines, height stays 0 and the right edge stays at the left edge, 5.
    EXPECT_TRUE(Lines("", {5, 5, 50, 50}, DT_CALCRECT, &layout).empty());
    EXPECT_EQ(layout.height, 0);
    EXPECT_EQ(layout.bounds.right, 5);
}

}  // namespace
