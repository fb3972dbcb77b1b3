/*
 * Splits the text into paragraphs at '\n', dropping a '\r' before it. With DT_WORDBREAK, each
 * paragraph is then wrapped greedily. The lines are trimmed and measured, the block is placed
 * vertically, and each line is placed horizontally. The measure callback runs for every candidate
 * prefix while wrapping and once per line afterwards.
 */
#include "platform/gfx/text_layout.h"

#include <algorithm>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Appends the lines of one paragraph [begin, end) wrapped to width.
void WrapParagraph(const std::string& text, size_t begin, size_t end, int width, const TextMeasure& measure,
                   std::vector<TextLine>* lines)
{
    size_t lineBegin = begin;
    while (true) {
        // Greedily take words while the line fits; the first word always goes in.
        size_t lineEnd = lineBegin;
        size_t scan = lineBegin;
        while (scan < end) {
            // Each step takes the blanks before a word together with the word. The candidate line
            // from lineBegin to wordEnd is measured including those blanks.
            size_t wordEnd = scan;
            while (wordEnd < end && IsBlank(text[wordEnd]))
                ++wordEnd;
            while (wordEnd < end && !IsBlank(text[wordEnd]))
                ++wordEnd;
            const bool first = lineEnd == lineBegin;
            // The first word goes in unmeasured, so a word wider than the box still makes
            // progress. Without this, lineEnd would stay at lineBegin and the loop would never
            // end.
            if (!first && measure(text.data() + lineBegin, wordEnd - lineBegin) > width)
                break;
            lineEnd = wordEnd;
            scan = wordEnd;
        }
        lines->push_back({lineBegin, lineEnd, 0, 0, 0});
        size_t next = lineEnd;
        // Blanks after the break are skipped so the next line starts on a word. If only blanks
        // remain, the paragraph ends without adding an empty line.
        while (next < end && IsBlank(text[next]))
            ++next;
        if (next >= end)
            return;
        lineBegin = next;
    }
}

}  // namespace

TextLayout LayoutText(const std::string& text, const TextRect& rect, unsigned flags, int lineHeight,
                      const TextMeasure& measure)
{
    TextLayout layout;
    const bool singleLine = (flags & DT_SINGLELINE) != 0;
    const int boxWidth = rect.right - rect.left;
    // Using <= lets a text ending in '\n' give a last empty line. For "a\n" the lines are [0, 1)
    // and [2, 2).
    for (size_t begin = 0; begin <= text.size();) {
        size_t end = singleLine ? text.size() : text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        size_t contentEnd = end;
        if (contentEnd > begin && text[contentEnd - 1] == '\r')
            --contentEnd;
        // An empty paragraph bypasses wrapping and keeps a blank line of its own, so blank lines
        // still take height.
        if ((flags & DT_WORDBREAK) && contentEnd > begin)
            WrapParagraph(text, begin, contentEnd, boxWidth, measure, &layout.lines);
        else
            layout.lines.push_back({begin, contentEnd, 0, 0, 0});
        if (end >= text.size())
            break;
        begin = end + 1;
    }
    // The loop gives empty text one empty line. Clearing it here makes the height 0.
    if (text.empty())
        layout.lines.clear();

    layout.height = static_cast<int>(layout.lines.size()) * lineHeight;
    int widest = 0;
    for (TextLine& line : layout.lines) {
        // Blanks at a wrapped line's end take no room.
        size_t visibleEnd = line.end;
        // Trailing blanks are trimmed only with DT_WORDBREAK. line.end is rewritten, so drawing
        // uses the trimmed range as well.
        while ((flags & DT_WORDBREAK) && visibleEnd > line.begin && IsBlank(text[visibleEnd - 1]))
            --visibleEnd;
        line.end = visibleEnd;
        line.width = measure(text.data() + line.begin, line.end - line.begin);
        widest = std::max(widest, line.width);
    }
    layout.bounds = {rect.left, rect.top, rect.left + widest, rect.top + layout.height};

    int top = rect.top;
    // For a box from 0 to 100 holding 3 lines of 20, top is (100 - 60) / 2 = 20. A block taller
    // than the box starts above rect.top.
    if (flags & DT_VCENTER)
        top = rect.top + (rect.bottom - rect.top - layout.height) / 2;
    else if (flags & DT_BOTTOM)
        top = rect.bottom - layout.height;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        TextLine& line = layout.lines[i];
        line.y = top + static_cast<int>(i) * lineHeight;
        if (flags & DT_CENTER)
            line.x = rect.left + (boxWidth - line.width) / 2;
        else if (flags & DT_RIGHT)
            line.x = rect.right - line.width;
        else
            line.x = rect.left;
    }
    return layout;
}
