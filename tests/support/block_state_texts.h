#pragma once
// Block-state file texts, and ways to spoil them, for the reader's and the loader's tests.
#include <string>
#include <vector>

namespace blocktext {

// One green four-cell rectangle at (0, 732): the writer's exact text.
inline const char* const kRectangle =
    "1\n1\n"
    "0 0 0 732 2 4888395 \n"
    "0 0 0\n1 120 0\n2 120 36\n3 0 36\n-1\n"
    "4\n"
    "0 0 0 0 1 1 1 0\n1 0 30 0 1 1 0 0\n2 0 60 0 1 1 0 0\n3 0 90 0 1 1 0 1\n"
    "0 -1 1 -1 -1\n1 0 2 -1 -1\n2 1 3 -1 -1\n3 2 -1 -1 -1\n";

// Two structures, one block each, one cell each; the cells are not linked.
inline const char* const kTwoStructures =
    "2\n2\n"
    "0 0 0 0 2 1 \n0 0 0\n1 30 0\n2 30 36\n3 0 36\n-1\n"
    "1 1 30 0 2 1 \n0 0 0\n1 30 0\n2 30 36\n3 0 36\n-1\n"
    "2\n0 0 0 0 1 1 1 1\n1 1 0 0 1 1 1 1\n"
    "0 -1 -1 -1 -1\n1 -1 -1 -1 -1\n";

// One-cell blocks at the places ("x y"), each a structure of its own unless `oneStructure`.
inline std::string OneCellBlocks(const std::vector<std::string>& places, bool oneStructure = false)
{
    const std::string n = std::to_string(places.size());
    std::string text = (oneStructure ? "1" : n) + "\n" + n + "\n";
    for (size_t b = 0; b < places.size(); ++b) {
        text += std::to_string(b) + " " + (oneStructure ? "0" : std::to_string(b)) + " " + places[b] +
                " 2 1 \n0 0 0\n1 30 0\n2 30 36\n3 0 36\n-1\n";
    }
    text += n + "\n";
    for (size_t c = 0; c < places.size(); ++c)
        text += std::to_string(c) + " " + std::to_string(c) + " 0 0 1 1 1 1\n";
    for (size_t c = 0; c < places.size(); ++c)
        text += std::to_string(c) + " -1 -1 -1 -1\n";
    return text;
}

// `count` one-cell blocks at one place.
inline std::string OneCellHeap(int count, const std::string& x, const std::string& y, bool oneStructure = false)
{
    return OneCellBlocks(std::vector<std::string>(count, x + " " + y), oneStructure);
}

// Heaps of two one-cell blocks, 100 px apart along x from (0, 0).
inline std::string LowHeaps(int heaps)
{
    std::vector<std::string> places;
    for (int i = 0; i < heaps; ++i)
        places.insert(places.end(), 2, std::to_string(100 * i) + " 0");
    return OneCellBlocks(places);
}

inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

inline std::string Join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The text with line `number` (1-based) replaced.
inline std::string WithLine(const std::string& text, size_t number, const std::string& line)
{
    std::vector<std::string> lines = Lines(text);
    lines.at(number - 1) = line;
    return Join(lines);
}

// The rectangle with its outline cut to its first two vertices.
inline std::string RectangleWithTwoVertices()
{
    std::vector<std::string> lines = Lines(kRectangle);
    lines.erase(lines.begin() + 5, lines.begin() + 7);
    return Join(lines);
}

// The rectangle with an outline of nine vertices.
inline std::string RectangleWithNineVertices()
{
    std::vector<std::string> lines = Lines(kRectangle);
    lines.erase(lines.begin() + 3, lines.begin() + 7);
    const char* const nonagon[] = {"0 50 0", "1 38 32", "2 9 49", "3 -25 43", "4 -47 17",
                                   "5 -47 -17", "6 -25 -43", "7 9 -49", "8 38 -32"};
    lines.insert(lines.begin() + 3, std::begin(nonagon), std::end(nonagon));
    return Join(lines);
}

// The two structures with their cells linked to each other.
inline std::string LinkAcrossStructures()
{
    return WithLine(WithLine(kTwoStructures, 18, "0 -1 1 -1 -1"), 19, "1 0 -1 -1 -1");
}

}  // namespace blocktext
