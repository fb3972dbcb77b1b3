// Loading and saving the five scene layers through the game state's scene files.
#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>

#include "scene/scene_file.h"
#include "tests/scene/scene_trees.h"
#include "tests/support/block_files_fixture.h"
#include "tests/support/block_state_texts.h"

using namespace blocktest;
using namespace scenetest;

namespace {

class SceneFilesTest : public BlockFilesTest {
protected:
    // Layer 1 holds a picture 3 at (100, 200).
    static void PlaceOneTree() { Add(*gGameState.layerRoots[1], 3, 100, 200); }

    static void ExpectOneTreeInLayer1()
    {
        const Node& root = *gGameState.layerRoots[1];
        ASSERT_EQ(root.children.size(), 1u);
        EXPECT_EQ(root.children[0]->sprite.ref.spriteIndex, 3);
        EXPECT_EQ(root.children[0]->sprite.world._41, 100);
        EXPECT_EQ(root.children[0]->sprite.world._42, 200);
        for (int layer : {0, 2, 3, 4})
            EXPECT_TRUE(gGameState.layerRoots[layer]->children.empty());
    }

    static int CrLfLines(const std::string& text) { return Occurrences(text, "\r\n"); }

    // The five layers' roots: a load that took a file replaces them all.
    static std::array<const Node*, kSceneLayerCount> Roots()
    {
        std::array<const Node*, kSceneLayerCount> roots;
        for (int layer = 0; layer < kSceneLayerCount; ++layer)
            roots[layer] = gGameState.layerRoots[layer].get();
        return roots;
    }
};

TEST_F(SceneFilesTest, AMissingSceneIsWrittenFromTheLayersOnScreenAndLoadsNextTime)
{
    PlaceOneTree();
    const Node* before = gGameState.layerRoots[1].get();

    EXPECT_FALSE(gGameState.LoadScene("SceneState5.pzl", 0.01f, false));
    EXPECT_EQ(Occurrences(LogFile(), "Could not load gamestate file: ../assets/blockstates/SceneState5.pzl\n"), 1);
    EXPECT_EQ(gGameState.layerRoots[1].get(), before);
    // Five roots and the tree: six records of 27 lines.
    EXPECT_EQ(CrLfLines(ReadMap("SceneState5.pzl")), 6 * 27);

    gGameState.newNode = gGameState.layerRoots[1]->children[0].get();
    EXPECT_TRUE(gGameState.LoadScene("SceneState5.pzl", 0.01f, false));
    EXPECT_NE(gGameState.layerRoots[1].get(), before);
    EXPECT_EQ(gGameState.newNode, nullptr);
    ExpectOneTreeInLayer1();
}

TEST_F(SceneFilesTest, ABadSceneIsRefusedWholeAndLeavesLayersAndFileAsTheyWere)
{
    PlaceOneTree();
    const std::array<const Node*, kSceneLayerCount> roots = Roots();
    // A good first layer, then a word where layer 1's matrix is due.
    const std::string empty = WriteSceneLayers(EmptySceneLayers());
    const std::string text = empty.substr(0, empty.size() / 5) + "0\r\n1\r\ncloud\r\n";
    WriteMap("SceneState8.pzl", text);

    EXPECT_FALSE(gGameState.LoadScene("SceneState8.pzl", 0.0f, true));

    EXPECT_EQ(Occurrences(LogFile(), "Could not load gamestate file: ../assets/blockstates/SceneState8.pzl: line 30: "
                                     "matrix entry \"cloud\" is not a number\n"),
              1);
    EXPECT_EQ(Roots(), roots);
    ExpectOneTreeInLayer1();
    EXPECT_EQ(ReadMap("SceneState8.pzl"), text);
}

// The stream's extraction stops at the first character that cannot go on the number: a
// token with text after its number would load as that number, and the editor would save
// the damage back.
TEST_F(SceneFilesTest, ANumberWithTextAfterItIsRefusedWhereverItStands)
{
    PlaceOneTree();
    const std::array<const Node*, kSceneLayerCount> roots = Roots();
    const std::string empty = WriteSceneLayers(EmptySceneLayers());
    // Layer 0's root record, by line: each place takes the token as its line's first word.
    const struct {
        const char* what;
        int line;
        const char* rest;  // of the line, after the token
    } places[] = {
        {"sprite index", 1, ""},
        {"layer", 2, ""},
        {"matrix entry", 3, " 0 0 0"},
        {"child count", 27, ""},
    };
    for (const char* token : {"1.5.3", "12abc", "0x10", "7-2", "0.5e3x"}) {
        for (const auto& place : places) {
            SCOPED_TRACE(std::string(token) + " as the " + place.what);
            const std::string text = blocktext::WithLine(empty, static_cast<size_t>(place.line),
                                                         token + std::string(place.rest));
            WriteMap("SceneState8.pzl", text);
            const size_t logged = LogFile().size();

            EXPECT_FALSE(gGameState.LoadScene("SceneState8.pzl", 0.0f, false));

            const std::string line = "Could not load gamestate file: ../assets/blockstates/SceneState8.pzl: line " +
                                     std::to_string(place.line) + ": " + place.what + " \"" + token +
                                     "\" is not a number\n";
            EXPECT_EQ(Occurrences(LogFile().substr(logged), line), 1) << LogFile().substr(logged);
            EXPECT_EQ(Roots(), roots);
            ExpectOneTreeInLayer1();
            EXPECT_EQ(ReadMap("SceneState8.pzl"), text);
        }
    }
}

TEST_F(SceneFilesTest, ASavedSceneReplacesTheOldFileWhole)
{
    WriteMap("SceneState4.pzl", "an older scene");
    PlaceOneTree();
    gGameState.SaveScene("SceneState4.pzl");
    EXPECT_EQ(CrLfLines(ReadMap("SceneState4.pzl")), 6 * 27);
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

TEST_F(SceneFilesTest, ASceneThatCannotBeWrittenLeavesNoPartOfItBehind)
{
    std::filesystem::create_directory(MapPath("SceneState7.pzl"));
    gGameState.SaveScene("SceneState7.pzl");
    EXPECT_EQ(Occurrences(LogFile(), "Could not save gamestate file: ../assets/blockstates/SceneState7.pzl: Is a directory\n"), 1);
    EXPECT_TRUE(std::filesystem::is_directory(MapPath("SceneState7.pzl")));
    EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
}

TEST_F(SceneFilesTest, AnAnimatedLoadMovesLayer0sTopmostSelectedPicturesOnly)
{
    // Layer 0: a picture 13 holding a picture 12; layer 2: a picture 12.
    Node* cloud = Add(*gGameState.layerRoots[0], 13, 400, 300);
    cloud->sprite.home._41 = -200;
    Add(*cloud, 12, 420, 310);
    Add(*gGameState.layerRoots[2], 12, 10, 20);
    gGameState.SaveScene("SceneState12.pzl");

    ASSERT_TRUE(gGameState.LoadScene("SceneState12.pzl", 0.0f, true));

    const Node& loadedCloud = *gGameState.layerRoots[0]->children[0];
    EXPECT_TRUE(loadedCloud.selected);
    EXPECT_TRUE(loadedCloud.sprite.animating);
    EXPECT_EQ(loadedCloud.sprite.startPos.x, -200);
    EXPECT_EQ(loadedCloud.sprite.endPos.x, 400);
    const Node& inner = *loadedCloud.children[0];
    EXPECT_TRUE(inner.selected);
    EXPECT_FALSE(inner.sprite.animating);
    const Node& far = *gGameState.layerRoots[2]->children[0];
    EXPECT_TRUE(far.selected);
    EXPECT_FALSE(far.sprite.animating);
}

// Nodes of the five layers, roots included, and how deep the deepest lies below its root.
void Measure(const Node& node, int depth, int& nodes, int& deepest)
{
    ++nodes;
    deepest = std::max(deepest, depth);
    for (const std::unique_ptr<Node>& child : node.children)
        Measure(*child, depth + 1, nodes, deepest);
}

std::pair<int, int> NodesAndDepth()
{
    int nodes = 0, deepest = 0;
    for (const std::unique_ptr<Node>& root : gGameState.layerRoots)
        Measure(*root, 0, nodes, deepest);
    return {nodes, deepest};
}

// The editor's pick of one sprite, as a click makes it.
void SelectOnly(Node* node)
{
    for (const std::unique_ptr<Node>& root : gGameState.layerRoots)
        root->ClearSelected();
    node->selected = true;
}

// The editor builds up to the reader's limits and no further, saying why on screen and in
// the log; what it built saves and loads back.
TEST_F(SceneFilesTest, TheEditorBuildsUpToWhatAFileCanHoldAndNoFurther)
{
    gGameState.editorMode = true;
    // 256 sprites each under the last: 256 levels below layer 0's root.
    gGameState.AddChildSprite(1);
    Node* top = gGameState.newNode;
    for (int level = 2; level <= 256; ++level) {
        SelectOnly(gGameState.newNode);
        gGameState.AddChildSprite(1);
    }
    EXPECT_EQ(NodesAndDepth(), std::make_pair(5 + 256, 256));
    Node* deepest = gGameState.newNode;
    SelectOnly(deepest);
    gGameState.AddChildSprite(2);
    EXPECT_TRUE(deepest->children.empty());
    EXPECT_EQ(gGameState.newNode, deepest);
    const char* const tooDeep = "No sprite added: sprites nest at most 256 levels deep in a scene";
    EXPECT_EQ(ScreenCount(tooDeep), 1);
    EXPECT_EQ(Occurrences(LogFile(), std::string(tooDeep) + "\n"), 1);

    // Then siblings under the top one, up to 10000 nodes.
    SelectOnly(top);
    for (int nodes = NodesAndDepth().first; nodes < 10000; ++nodes)
        gGameState.AddChildSprite(3);
    EXPECT_EQ(NodesAndDepth(), std::make_pair(10000, 256));
    gGameState.AddChildSprite(3);
    EXPECT_EQ(NodesAndDepth(), std::make_pair(10000, 256));
    const char* const tooMany = "No sprite added: a scene holds at most 10000 nodes";
    EXPECT_EQ(ScreenCount(tooMany), 1);
    EXPECT_EQ(Occurrences(LogFile(), std::string(tooMany) + "\n"), 1);

    gGameState.SaveScene("SceneState9.pzl");
    gGameState.layerRoots = EmptySceneLayers();
    ASSERT_TRUE(gGameState.LoadScene("SceneState9.pzl", 0.0f, false));
    EXPECT_EQ(NodesAndDepth(), std::make_pair(10000, 256));
}

// Layers built past a limit by other means are not written: the old file stays.
TEST_F(SceneFilesTest, LayersPastALimitAreNotSaved)
{
    WriteMap("SceneState6.pzl", "the old scene");
    Node* node = gGameState.layerRoots[3].get();
    for (int level = 1; level <= 257; ++level)
        node = Add(*node, 4, 10, 10);

    gGameState.SaveScene("SceneState6.pzl");

    EXPECT_EQ(ReadMap("SceneState6.pzl"), "the old scene");
    const std::string refusal = "Could not save gamestate file: ../assets/blockstates/SceneState6.pzl: it would not "
                                "load back: line ";
    EXPECT_EQ(Occurrences(LogFile(), refusal), 1);
    EXPECT_EQ(ScreenCount(refusal), 1);
    EXPECT_NE(LogFile().find("nodes nest deeper than 256 levels\n"), std::string::npos);
}

}  // namespace
