// The scene file: 27 lines a node, CR LF written, either line end read, and a file that
// is not whole refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/scene_file.h"
#include "tests/scene/scene_trees.h"

using namespace scenetest;

namespace {

// An identity matrix as the writer puts it: four rows of four numbers, each row ended by CR LF.
const char* const kIdentityRows = "1 0 0 0\r\n0 1 0 0\r\n0 0 1 0\r\n0 0 0 1\r\n";
// A new sprite's scale matrix: 10 on x and y, 0 on z.
const char* const kNewScaleRows = "10 0 0 0\r\n0 10 0 0\r\n0 0 0 0\r\n0 0 0 1\r\n";

// A node record with the matrices of a node that was never placed.
std::string Record(int index, int layer, const std::string& childCount)
{
    // The index and layer lines, then four identities for local, world, rotation and translation,
    // then the scale rows, an identity for home, and the child count: 2 + 16 + 4 + 4 + 1 = 27
    // lines.
    std::string text = std::to_string(index) + "\r\n" + std::to_string(layer) + "\r\n";
    for (int m = 0; m < 4; ++m)
        text += kIdentityRows;
    // The count is taken as text, so a test can pass a malformed count such as "+1" or "-1".
    return text + kNewScaleRows + kIdentityRows + childCount + "\r\n";
}

std::string EmptyScene()
{
    // Five roots, layers 0 to 4, none with a picture or children: 5 x 27 = 135 lines.
    std::string text;
    for (int layer = 0; layer < 5; ++layer)
        text += Record(0, layer, "0");
    return text;
}

std::string WithoutCarriageReturns(std::string text)
{
    // Gives the LF-only form of a text, to check that the reader takes either line end.
    std::string out;
    for (char c : text) {
        if (c != '\r')
            out += c;
    }
    return out;
}

// Layer 0: a picture 13 holding a picture 12, then a picture 3; layer 2: pictures 12
// and 14; numbers that show the writer's forms.
SceneLayers SampleScene()
{
    SceneLayers layers = EmptySceneLayers();
    // Off-round coordinates: 1234.5678 must be written as 1234.57.
    Node* cloud = Add(*layers[0], 13, 1234.5678f, -0.1f);
    Add(*cloud, 12, 1300, 1e-7f);
    Node* tree = Add(*layers[0], 3, 50, 700);
    // Turned and grown, so its rotation and scale no longer match a new sprite's.
    tree->sprite.Rotate(0.3f);
    tree->sprite.Grow();
    Add(*layers[2], 12, 10, 20);
    // Home entries of very large and very small size, which force the writer's exponent form.
    D3DXMATRIX& home = Add(*layers[2], 14, 30, 40)->sprite.home;
    home._41 = 123456789.0f;
    home._42 = 1e-7f;
    home._43 = 0.1f;
    return layers;
}

int Lines(const std::string& text)
{
    // Counts CR LF pairs; each search resumes two characters on, past the pair just found.
    int lines = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++lines;
    return lines;
}

TEST(SceneFileTest, FiveEmptyLayersAre135LinesEachEndedByCrLf)
{
    const std::string text = WriteSceneLayers(EmptySceneLayers());
    EXPECT_EQ(text, EmptyScene());
    EXPECT_EQ(Lines(text), 135);
    // The first LF comes right after a CR.
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
    // Stripping every CR removes exactly 135 characters, one per line, so each CR stands before an
    // LF.
    EXPECT_EQ(WithoutCarriageReturns(text).size(), text.size() - 135);
}

TEST(SceneFileTest, NumbersAreWrittenWithSixSignificantDigits)
{
    const std::string text = WriteSceneLayers(SampleScene());
    // The first row is cloud's world position; the second is node 14's home row, where 123456789
    // rounds to 1.23457e+08.
    for (const char* row : {"1234.57 -0.1 0 1\r\n", "1.23457e+08 1e-07 0.1 1\r\n"})
        EXPECT_NE(text.find(row), std::string::npos) << row;
    // Ten nodes: five roots and five pictures.
    EXPECT_EQ(Lines(text), 27 * 10);
}

TEST(SceneFileTest, AFileReadAndWrittenAgainIsTheSameByteForByte)
{
    const std::string written = WriteSceneLayers(SampleScene());
    // The LF-only copy is read too, and both must write back the CR LF text.
    for (const std::string& text : {written, WithoutCarriageReturns(written)}) {
        SceneLayers layers;
        std::string error;
        ASSERT_TRUE(ReadSceneLayers(text, layers, error)) << error;
        EXPECT_EQ(WriteSceneLayers(layers), written);
    }
}

TEST(SceneFileTest, LoadedNodesHoldTheirTreeAndOnlyPictures12To14AreSelected)
{
    SceneLayers layers;
    std::string error;
    ASSERT_TRUE(ReadSceneLayers(WriteSceneLayers(SampleScene()), layers, error)) << error;

    // Each root takes its layer from its place in the array and loads neither selected nor
    // dragged.
    for (int layer = 0; layer < kSceneLayerCount; ++layer) {
        EXPECT_EQ(layers[layer]->sprite.ref.layer, layer);
        EXPECT_FALSE(layers[layer]->selected);
        EXPECT_FALSE(layers[layer]->dragged);
    }
    const Node& root = *layers[0];
    ASSERT_EQ(root.children.size(), 2u);
    const Node& cloud = *root.children[0];
    ASSERT_EQ(cloud.children.size(), 1u);
    const Node& inner = *cloud.children[0];
    const Node& tree = *root.children[1];
    EXPECT_EQ(cloud.sprite.ref.spriteIndex, 13);
    EXPECT_EQ(inner.sprite.ref.spriteIndex, 12);
    EXPECT_EQ(tree.sprite.ref.spriteIndex, 3);
    // The selection on load follows the picture number: 13 and 12 come back selected and 3 does
    // not, as do 12 and 14 in layer 2 below.
    EXPECT_TRUE(cloud.selected);
    EXPECT_TRUE(inner.selected);
    EXPECT_FALSE(tree.selected);
    EXPECT_EQ(cloud.parent, &root);
    EXPECT_EQ(inner.parent, &cloud);
    for (const Node* node : {&cloud, &inner, &tree})
        EXPECT_FALSE(node->dragged);
    // The angle is not stored: the next turn starts from 0.
    EXPECT_EQ(tree.sprite.angle, 0.0f);
    // sin 0.3 = 0.29552: the rotation matrix is loaded as written, though the angle is not.
    EXPECT_NEAR(tree.sprite.rotation._12, 0.29552f, 1e-5f);
    EXPECT_TRUE(layers[2]->children[0]->selected);
    EXPECT_TRUE(layers[2]->children[1]->selected);
}

// Layer 0's root placed at (50, 60), holding a picture 7 whose six matrices differ from
// each other: local, world, rotation (a quarter turn), translation, scale and home, in
// the file's order.
const char* const kHandWrittenLayer0 =
    "0\r\n0\r\n"
    "1 0 0 0\r\n0 1 0 0\r\n0 0 1 0\r\n0 0 0 1\r\n"
    "1 0 0 0\r\n0 1 0 0\r\n0 0 1 0\r\n50 60 0 1\r\n"
    "1 0 0 0\r\n0 1 0 0\r\n0 0 1 0\r\n0 0 0 1\r\n"
    "1 0 0 0\r\n0 1 0 0\r\n0 0 1 0\r\n0 0 0 1\r\n"
    "10 0 0 0\r\n0 10 0 0\r\n0 0 0 0\r\n0 0 0 1\r\n"
    "1 0 0 0\r\n0 1 0 0\r\n0 0 1 0\r\n0 0 0 1\r\n"
    "1\r\n"
    "7\r\n0\r\n"
    "1 0 0 0\r\n0 1 0 0\r\n0 0 1 0\r\n10 20 0 1\r\n"
    "0 3 0 0\r\n-2 0 0 0\r\n0 0 1 0\r\n110 220 0 1\r\n"
    "0 1 0 0\r\n-1 0 0 0\r\n0 0 1 0\r\n0 0 0 1\r\n"
    "1 0 0 0\r\n0 1 0 0\r\n0 0 1 0\r\n100 200 0 1\r\n"
    "2 0 0 0\r\n0 3 0 0\r\n0 0 1 0\r\n0 0 0 1\r\n"
    "4 0 0 0\r\n0 5 0 0\r\n0 0 1 0\r\n30 40 0 1\r\n"
    "0\r\n";

TEST(SceneFileTest, AHandWrittenRecordFillsEachMatrixFromItsOwnRows)
{
    // The hand-written layer 0 replaces the first empty record; layers 1 to 4 follow unchanged.
    const std::string text = kHandWrittenLayer0 + EmptyScene().substr(Record(0, 0, "0").size());
    SceneLayers layers;
    std::string error;
    ASSERT_TRUE(ReadSceneLayers(text, layers, error)) << error;
    ASSERT_EQ(layers[0]->children.size(), 1u);
    const Sprite& s = layers[0]->children[0]->sprite;
    EXPECT_EQ(s.ref.spriteIndex, 7);
    // Six entries of each matrix, chosen so that no two matrices match and a swap would show.
    const struct {
        const char* name;
        const D3DXMATRIX& m;
        float _11, _12, _21, _22, _41, _42;
    } matrices[] = {
        {"local", s.local, 1, 0, 0, 1, 10, 20},        {"world", s.world, 0, 3, -2, 0, 110, 220},
        {"rotation", s.rotation, 0, 1, -1, 0, 0, 0},   {"translation", s.translation, 1, 0, 0, 1, 100, 200},
        {"scale", s.scale, 2, 0, 0, 3, 0, 0},          {"home", s.home, 4, 0, 0, 5, 30, 40},
    };
    for (const auto& m : matrices) {
        EXPECT_EQ((std::vector<float>{m.m._11, m.m._12, m.m._21, m.m._22, m.m._41, m.m._42}),
                  (std::vector<float>{m._11, m._12, m._21, m._22, m._41, m._42}))
            << m.name;
    }
    // And written back as it was.
    EXPECT_EQ(WriteSceneLayers(layers), text);

    // Placed under its root: a quarter turn of the 2 x 3 scale, at the root's position
    // plus its own offset.
    layers[0]->PropagateTransform();
    // Worked: the quarter turn [0 1; -1 0] times the scale diag(2, 3) gives [0 3; -2 0], and the
    // position is the root's (50, 60) plus the translation (100, 200) = (150, 260); the file's
    // local and world give way.
    EXPECT_EQ((std::vector<float>{s.world._11, s.world._12, s.world._21, s.world._22, s.world._41, s.world._42}),
              (std::vector<float>{0, 3, -2, 0, 150, 260}));
}

TEST(SceneFileTest, LooseSpacingAndEitherExponentWidthAreRead)
{
    std::string text = EmptyScene();
    // Swaps layer 0's first scale row, ten characters, for one with leading spaces, a tab, a
    // three-digit exponent and a bare LF; 1e+001 still reads as 10.
    text.replace(text.find("10 0 0 0\r\n"), 10, "  1e+001\t0   0 0 \n");
    SceneLayers layers;
    std::string error;
    ASSERT_TRUE(ReadSceneLayers(text, layers, error)) << error;
    EXPECT_EQ(layers[0]->sprite.scale._11, 10.0f);
}

std::string Chain(int depth)
{
    // depth nodes in layer 0, each the only child of the one before, then a leaf and the four
    // empty roots; Chain(300) nests 301 nodes.
    std::string text;
    for (int level = 0; level < depth; ++level)
        text += Record(1, 0, "1");
    text += Record(1, 0, "0");
    for (int layer = 1; layer < 5; ++layer)
        text += Record(0, layer, "0");
    return text;
}

// A node's record with its line `line` (1-based) replaced by `row`.
std::string WithRow(std::string record, int line, const std::string& row)
{
    // Steps past line - 1 CR LF pairs to find where the line starts, then replaces it up to its
    // own CR LF, which stays.
    size_t begin = 0;
    for (int i = 1; i < line; ++i)
        begin = record.find("\r\n", begin) + 2;
    return record.replace(begin, record.find("\r\n", begin) - begin, row);
}

// A picture whose world lies 6e8 px along with a child moved 6e8 px further: each
// matrix in range, the child's place under its parent not.
std::string ChildPlacedFarOut()
{
    const std::string parent = WithRow(Record(1, 0, "1"), 10, "600000000 0 0 1");  // world, last row
    const std::string child = WithRow(Record(1, 0, "0"), 18, "600000000 0 0 1");   // translation, last row
    // The child stands 6e8 beyond its parent's 6e8, 1.2e9 in all, though each entry alone is read
    // without complaint.
    return parent + child + EmptyScene().substr(Record(0, 0, "0").size());
}

// What the stream's numeric extraction reads is read as it would be; whatever follows the
// fifth tree is never read.
TEST(SceneFileTest, WhatTheStreamExtractionReadsIsRead)
{
    const std::string scene = EmptyScene();
    // An entry of 1e-50 is read as 0, a plus sign is taken on entries and counts, and nothing
    // after the fifth tree is read, not even a sixth record whose 2000000000 children would be
    // refused as a child count.
    const struct {
        const char* name;
        std::string text;
        float scale;   // layer 0's scale._11
        int children;  // under layer 0's root
    } cases[] = {
        {"a plus sign on an entry", WithRow(Record(0, 0, "0"), 19, "+10 0 0 0"), 10, 0},
        {"an entry too small for a float", WithRow(Record(0, 0, "0"), 19, "1e-50 0 0 0"), 0, 0},
        {"a plus sign on a count", Record(0, 0, "+1") + Record(4, 0, "0"), 10, 1},
        {"words after the fifth tree", scene + "0\r\ncloud \x1b[2J\r\n", 10, 0},
        {"a sixth tree", scene + Record(0, 0, "2000000000"), 10, 0},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        // Layer 0's record as given, then the other four layers.
        if (text.size() < scene.size())
            text += scene.substr(Record(0, 0, "0").size());
        SceneLayers layers;
        std::string error;
        ASSERT_TRUE(ReadSceneLayers(text, layers, error)) << c.name << ": " << error;
        EXPECT_EQ(layers[0]->sprite.scale._11, c.scale) << c.name;
        EXPECT_EQ(layers[0]->children.size(), static_cast<size_t>(c.children)) << c.name;
        // The fifth tree's root is read with layer 4 in every case, so the trailing text never
        // disturbs it.
        EXPECT_EQ(layers[4]->sprite.ref.layer, 4) << c.name;
    }
}

TEST(SceneFileTest, AFileThatIsNotWholeIsRefusedWithTheLineOfItsFault)
{
    const std::string scene = EmptyScene();
    // A root claiming 9000 children, followed by all of them, then layer 1's root claiming 1001
    // more; 243054 = 27 x 9002, that second root's count line.
    std::string manyNodes = Record(0, 0, "9000");
    for (int i = 0; i < 9000; ++i)
        manyNodes += Record(1, 0, "0");
    manyNodes += Record(0, 1, "1001");
    const struct {
        const char* name;
        std::string text;
        std::string reason;
    } cases[] = {
        {"empty", "", "line 1: file ends where the sprite index was due"},
        {"cut short", scene.substr(0, scene.size() - 20), "line 133: file ends where the matrix entry was due"},
        {"missing child", Record(0, 0, "1") + scene.substr(Record(0, 0, "0").size()),
         "line 136: file ends where the sprite index was due"},
        {"a word", Record(0, 0, "0") + "1\r\nx\r\n", "line 29: layer \"x\" is not a number"},
        {"a matrix entry that is not finite", "0 0 1 0 0 inf", "line 1: matrix entry \"inf\" is not a number"},
        {"a matrix entry past float", "0 0 1 0 0 -1e39", "line 1: matrix entry \"-1e39\" is out of range"},
        {"a matrix entry out of range", "0 0 1 0 0 2e38", "line 1: matrix entry \"2e38\" is out of range"},
        {"a picture placed out of range under its parent", ChildPlacedFarOut(),
         "line 53: the picture's place under its parents is out of range"},
        {"a number glued to a word", "0 0 1 0 0 1.5e", "line 1: matrix entry \"1.5e\" is not a number"},
        {"an index past int", "4294967296", "line 1: sprite index \"4294967296\" is out of range"},
        {"two signs", "+-1", "line 1: sprite index \"+-1\" is not a number"},
        {"a layer past 4", Record(3, 5, "0"), "line 2: layer 5 is not 0 to 4"},
        {"a negative layer", Record(0, 0, "1") + Record(3, -1, "0"), "line 29: layer -1 is not 0 to 4"},
        {"a negative child count", Record(0, 0, "-1"), "line 27: child count -1 is negative"},
        {"a huge child count", Record(0, 0, "2000000000"),
         "line 27: child count 2000000000 is more than the nodes a scene may hold"},
        {"child counts past the cap", manyNodes,
         "line 243054: child count 1001 is more than the nodes a scene may hold"},
        {"nested too deep", Chain(300), "line 6939: nodes nest deeper than 256 levels"},
    };
    for (const auto& c : cases) {
        SceneLayers layers;
        std::string error;
        // Too deep: 6939 = 27 x 257, the count line of the chain's 257th record.
        EXPECT_FALSE(ReadSceneLayers(c.text, layers, error)) << c.name;
        EXPECT_EQ(error, c.reason) << c.name;
    }
}

}  // namespace
