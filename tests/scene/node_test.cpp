// The walks of a scene tree.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "scene/node.h"
#include "scene/scene_canvas.h"
#include "tests/scene/scene_trees.h"

using namespace scenetest;

namespace {

// Reads the position from the world matrix's last row, where the translation sits; Y below reads
// the second entry of that row.
float X(const Node* node) { return node->sprite.world._41; }
float Y(const Node* node) { return node->sprite.world._42; }

TEST(NodeTest, AMoveReachesOnlyTheTopmostSelectedPictures)
{
    auto root = Root();
    Node* a = Add(*root, 1, 100, 200);
    // Add takes world points, so underA's own offset from a is (150 - 100, 220 - 200) = (50, 20).
    Node* underA = Add(*a, 2, 150, 220);
    Node* b = Add(*root, 3, 400, 300);
    a->selected = underA->selected = b->selected = true;

    // The expected numbers show x growing by the second argument and y falling by the first: (100,
    // 200) becomes (105, 190) and (400, 300) becomes (405, 290).
    root->MoveSelected(10, 5);

    EXPECT_EQ(X(a), 105);
    EXPECT_EQ(Y(a), 190);
    EXPECT_EQ(X(b), 405);
    EXPECT_EQ(Y(b), 290);
    // Only placed again by its parent: its own offset is unchanged.
    EXPECT_EQ(underA->sprite.translation._41, 50);
    EXPECT_EQ(underA->sprite.translation._42, 20);
    // underA's world is rebuilt only here, from a's new place plus its unchanged offset: 105 + 50
    // = 155 and 190 + 20 = 210.
    root->PropagateTransform();
    EXPECT_EQ(X(underA), 155);
    EXPECT_EQ(Y(underA), 210);
}

TEST(NodeTest, ShrinkGrowAndTurnTakeTheSubtreeUpToANodeWithoutPicture)
{
    // Each case gives the scale._11 and angle that p and q must end with; a new sprite starts at
    // scale 10 and angle 0, so a shrink gives 9, a grow 11, and a turn keeps 10 and adds 0.1.
    const struct {
        const char* name;
        std::function<void(Node&)> apply;
        float changedScale, changedAngle;
    } cases[] = {
        {"shrink", [](Node& root) { root.ShrinkSelected(false); }, 9, 0},
        {"grow", [](Node& root) { root.GrowSelected(false); }, 11, 0},
        {"turn", [](Node& root) { root.RotateSelected(0.1f, false); }, 10, 0.1f},
    };
    for (const auto& c : cases) {
        // P selected, with a picture Q and a bare node Z holding the picture G.
        auto root = Root();
        Node* p = Add(*root, 1, 100, 100);
        Node* q = Add(*p, 2, 120, 100);
        // z has picture 0, so the walk down from p stops at z: neither z nor g under it changes,
        // though g has a picture.
        Node* z = Add(*p, 0, 140, 100);
        Node* g = Add(*z, 3, 160, 100);
        Node* other = Add(*root, 4, 300, 100);
        p->selected = true;

        c.apply(*root);

        for (const Node* changed : {p, q}) {
            EXPECT_EQ(changed->sprite.scale._11, c.changedScale) << c.name;
            EXPECT_FLOAT_EQ(changed->sprite.angle, c.changedAngle) << c.name;
        }
        // other is p's sibling under the root, outside the selected subtree, so nothing reaches
        // it.
        for (const Node* kept : {z, g, other}) {
            EXPECT_EQ(kept->sprite.scale._11, 10) << c.name;
            EXPECT_EQ(kept->sprite.angle, 0) << c.name;
        }
    }
}

TEST(NodeTest, PoseOperationsReachTheTopmostFlaggedPictures)
{
    auto root = Root();
    Node* a = Add(*root, 1, 100, 200);
    // Selected too, but it lies under the selected a, so only a, the topmost, must start
    // animating.
    Node* underA = Add(*a, 12, 150, 220);
    Node* b = Add(*root, 3, 400, 300);
    a->selected = underA->selected = true;
    // b is only dragged, so the pose operations below pass it by.
    b->dragged = true;
    // Row-major: scale 4 and 6 on the diagonal and translation (30, 40) in the last row.
    a->sprite.home = {4, 0, 0, 0, 0, 6, 0, 0, 0, 0, 1, 0, 30, 40, 0, 1};

    // The animation runs from the home pose to the present one: start (30, 40) at scale 4 by 6,
    // end at the world position (100, 200) at scale 10.
    root->StartAnimation(0.5f);
    EXPECT_TRUE(a->sprite.animating);
    EXPECT_EQ(a->sprite.speed, 0.5f);
    EXPECT_EQ(a->sprite.startPos.x, 30);
    EXPECT_EQ(a->sprite.startPos.y, 40);
    EXPECT_EQ(a->sprite.endPos.x, 100);
    EXPECT_EQ(a->sprite.endPos.y, 200);
    EXPECT_EQ(a->sprite.startScale.x, 4);
    EXPECT_EQ(a->sprite.startScale.y, 6);
    EXPECT_EQ(a->sprite.endScale.x, 10);
    EXPECT_EQ(a->sprite.endScale.y, 10);
    EXPECT_FALSE(underA->sprite.animating);
    EXPECT_FALSE(b->sprite.animating);

    // Only the animating node takes the time; underA keeps t at 0.
    root->SetAnimationTime(0.25f);
    EXPECT_EQ(a->sprite.t, 0.25f);
    EXPECT_EQ(underA->sprite.t, 0.0f);

    // Copies a's present position and scale into its home; underA, under a selected picture, keeps
    // the home it had.
    root->StoreHome();
    EXPECT_EQ(a->sprite.home._41, 100);
    EXPECT_EQ(a->sprite.home._42, 200);
    EXPECT_EQ(a->sprite.home._11, 10);
    EXPECT_EQ(a->sprite.home._22, 10);
    EXPECT_EQ(a->sprite.home._43, 0);  // the rest of home stays
    EXPECT_EQ(underA->sprite.home._41, 0);

    // Dragging follows the dragged flag, not the selection.
    root->SetDraggedPosition(500, 600);
    EXPECT_EQ(X(b), 500);
    EXPECT_EQ(Y(b), 600);
    EXPECT_EQ(X(a), 100);
}

TEST(NodeTest, ClearingTakesTheFlagOffTheWholeSubtree)
{
    auto root = Root();
    Node* bare = Add(*root, 0, 0, 0);
    Node* picture = Add(*bare, 5, 10, 10);
    for (Node* node : {root.get(), bare, picture})
        node->selected = node->dragged = true;

    // Reaches every node, pictures or not, and leaves the dragged flag alone; ClearDragged then
    // does the same for that flag.
    root->ClearSelected();
    for (Node* node : {root.get(), bare, picture}) {
        EXPECT_FALSE(node->selected);
        EXPECT_TRUE(node->dragged);
    }
    root->ClearDragged();
    for (Node* node : {root.get(), bare, picture})
        EXPECT_FALSE(node->dragged);
}

TEST(NodeTest, OnlyASelectedPictureCountsAsASelection)
{
    auto root = Root();
    Node* bare = Add(*root, 0, 0, 0);
    Node* deep = Add(*bare, 5, 10, 10);
    // A selected root and a selected bare node do not count; the search must find a selected node
    // that has a picture, at any depth.
    root->selected = bare->selected = true;
    EXPECT_FALSE(root->HasSelected());
    deep->selected = true;
    EXPECT_TRUE(root->HasSelected());
}

TEST(NodeTest, EachDeleteTakesOneSelectedPictureAndKeepsItsChildren)
{
    auto root = Root();
    Node* first = Add(*root, 1, 100, 100);
    Node* firstChildA = Add(*first, 2, 150, 120);
    Node* firstChildB = Add(*first, 3, 160, 130);
    Node* second = Add(*root, 4, 300, 100);
    first->selected = second->selected = true;

    // Deleting a child yields nullptr; only a selected top node is handed back, as a later test
    // shows.
    EXPECT_EQ(root->DeleteSelected(), nullptr);
    // first's two children move up to the root, appended after the surviving sibling second, in
    // their own order.
    ASSERT_EQ(root->children.size(), 3u);
    EXPECT_EQ(root->children[0].get(), second);
    EXPECT_EQ(root->children[1].get(), firstChildA);
    EXPECT_EQ(root->children[2].get(), firstChildB);
    EXPECT_EQ(firstChildA->parent, root.get());

    // The children keep their own offsets, now from the root.
    root->PropagateTransform();
    // Their translation (150 - 100, 120 - 100) = (50, 20) is now added to the root's (0, 0).
    EXPECT_EQ(X(firstChildA), 50);
    EXPECT_EQ(Y(firstChildA), 20);

    // The second call finds second; first's former children were never selected, so they stay.
    EXPECT_EQ(root->DeleteSelected(), nullptr);
    ASSERT_EQ(root->children.size(), 2u);
    EXPECT_EQ(root->children[0].get(), firstChildA);

    // No selected picture is left, so the tree stays as it was.
    root->DeleteSelected();
    EXPECT_EQ(root->children.size(), 2u);
}

TEST(NodeTest, ADeleteFindsASelectedPictureDeepInTheTree)
{
    auto root = Root();
    Node* bare = Add(*root, 0, 0, 0);
    Node* kept = Add(*bare, 1, 10, 10);
    Node* deleted = Add(*kept, 2, 20, 20);
    Node* grandchild = Add(*deleted, 3, 30, 30);
    deleted->selected = true;

    // The search passes the bare node and the kept picture; grandchild is relinked to kept, the
    // deleted node's parent.
    root->DeleteSelected();
    ASSERT_EQ(kept->children.size(), 1u);
    EXPECT_EQ(kept->children[0].get(), grandchild);
    EXPECT_EQ(grandchild->parent, kept);
}

TEST(NodeTest, ASelectedPictureAtTheTopIsNotDeleted)
{
    auto top = Root();
    // With a picture, the top node's selection counts.
    top->sprite.ref.spriteIndex = 7;
    top->selected = true;
    Node* child = Add(*top, 1, 0, 0);
    // A selected top node is not removed but returned; it keeps its one child, whose parent link
    // is cleared.
    EXPECT_EQ(top->DeleteSelected(), top.get());
    EXPECT_EQ(top->children.size(), 1u);
    EXPECT_EQ(child->parent, nullptr);
}

TEST(NodeTest, AChildGoesUnderTheFirstSelectedNodeOnly)
{
    auto root = Root(2);
    Node* left = Add(*root, 12, 100, 100);
    Node* right = Add(*root, 13, 300, 100);
    left->selected = right->selected = true;

    auto child = std::make_unique<Node>();
    Node* added = child.get();
    // On success AddChild moves the pointer out, so child is null and added is the only handle
    // left.
    EXPECT_TRUE(root->AddChild(child, 5, false));
    EXPECT_EQ(child, nullptr);
    // Only the first selected node in walk order takes the child; right stays empty.
    ASSERT_EQ(left->children.size(), 1u);
    EXPECT_EQ(left->children[0].get(), added);
    EXPECT_TRUE(right->children.empty());
    EXPECT_EQ(added->parent, left);
    EXPECT_EQ(added->sprite.ref.spriteIndex, 5);
    EXPECT_EQ(added->sprite.ref.layer, 2);
    // The new child's local matrix starts at left's world position (100, 100).
    EXPECT_EQ(added->sprite.local._41, 100);
    EXPECT_EQ(added->sprite.local._42, 100);
}

TEST(NodeTest, ASelectedRootTakesAChildWithoutPicture)
{
    auto root = Root(1);
    root->selected = true;
    auto child = std::make_unique<Node>();
    // The root has no picture, yet when selected it still takes a child.
    EXPECT_TRUE(root->AddChild(child, 3, false));
    ASSERT_EQ(root->children.size(), 1u);
    EXPECT_EQ(root->children[0]->parent, root.get());
    EXPECT_EQ(root->children[0]->sprite.ref.layer, 1);
}

TEST(NodeTest, AForcedChildHasNoParentAndAnUnselectedTreeTakesNone)
{
    auto root = Root();
    auto child = std::make_unique<Node>();
    child->selected = false;
    // With the last argument true the child goes straight under the node called on, whether it is
    // selected or not, and its parent link stays null; Add in scene_trees.h sets that link itself
    // afterwards.
    EXPECT_TRUE(root->AddChild(child, 0, true));
    EXPECT_EQ(root->children[0]->parent, nullptr);

    auto refused = std::make_unique<Node>();
    // Without force and with nothing selected the call fails, and the caller keeps ownership.
    EXPECT_FALSE(root->AddChild(refused, 4, false));
    EXPECT_NE(refused, nullptr);
}

TEST(NodeTest, APickReaches45PixelsOnEachAxis)
{
    // The reach is a square of 45 px each way, edges included, measured in floats: from 100, 145
    // and 55 are taken but 146 and 54 are not; from 100.5, 55 lies 45.5 away and is refused, 56
    // lies 44.5 away and is taken.
    const struct {
        float pictureX, pictureY;
        int x, y;
        bool taken;
    } cases[] = {
        {100, 100, 145, 145, true},
        {100, 100, 55, 55, true},
        {100, 100, 146, 100, false},
        {100, 100, 100, 54, false},
        {100.5f, 100.5f, 55, 100, false},  // 45.5 px
        {100.5f, 100.5f, 56, 145, true},   // 44.5 px
    };
    for (const auto& c : cases) {
        auto root = Root();
        Node* picture = Add(*root, 1, c.pictureX, c.pictureY);
        std::vector<Node*> list;
        root->PickNear(c.x, c.y, list);
        EXPECT_EQ(list.size(), c.taken ? 1u : 0u) << c.x << "," << c.y;
        // Guards the index, so a wrong count fails only the check above instead of reading from an
        // empty list.
        if (c.taken && !list.empty()) {
            EXPECT_EQ(list[0], picture);
        }
    }
}

TEST(NodeTest, APickListsPicturesInWalkOrderAndSkipsBareNodes)
{
    auto root = Root();
    root->sprite.SetPosition(10, 10);  // a root has no picture
    Node* bare = Add(*root, 0, 10, 10);
    Node* deep = Add(*bare, 1, 20, 10);
    Node* later = Add(*root, 2, 0, 0);
    std::vector<Node*> list;
    // root (10, 10), bare (10, 10), deep (20, 10) and later (0, 0) all lie within reach, but only
    // pictures are listed, depth first: deep under bare before later.
    root->PickNear(10, 10, list);
    EXPECT_EQ(list, (std::vector<Node*>{deep, later}));
}

// Records what a tree hands the canvas: its sprites by index and its lines.
class RecordingCanvas : public SceneCanvas {
public:
    // One call to AddLine; equality compares all five fields exactly, so expected coordinates and
    // colours must match to the bit.
    struct Line {
        float x1, y1, x2, y2;
        uint32_t colour;
        bool operator==(const Line& o) const
        {
            return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2 && colour == o.colour;
        }
    };

    // Keeps only the sprite index; the layer and matrix are ignored.
    void QueueSprite(int, int spriteIndex, const D3DXMATRIX&) override { sprites.push_back(spriteIndex); }
    void AddLine(float x1, float y1, float x2, float y2, uint32_t colour) override
    {
        lines.push_back({x1, y1, x2, y2, colour});
    }
    bool IsBlockVisible(const Block*) const override { return true; }
    // Neither call belongs in a scene draw, so each one fails the test.
    void AddSketchLine(float, float, float, float, int, uint32_t) override { ADD_FAILURE() << "a sketch line"; }
    void DrawPolygonOutline(const float*, int, uint32_t) override { ADD_FAILURE() << "an outline"; }

    std::vector<int> sprites;
    std::vector<Line> lines;
};

// googletest prints a Line in failure messages with this function, found by argument-dependent
// lookup in the same namespace.
void PrintTo(const RecordingCanvas::Line& l, std::ostream* out)
{
    *out << "(" << l.x1 << "," << l.y1 << ")-(" << l.x2 << "," << l.y2 << ") " << std::hex << l.colour;
}

// Only a selected picture shows links: a selected node without one, a root chosen with Q
// or a bare grouping node, draws none, neither to its children nor below them.
TEST(NodeTest, LinksAreDrawnFromASelectedPictureOnly)
{
    using Line = RecordingCanvas::Line;
    // Root, then a bare node G at (100, 100), then picture P at (150, 100), then
    // picture C at (200, 100).
    const struct {
        const char* name;
        int selected;  // 0 root, 1 G, 2 P
        std::vector<Line> lines;
    } cases[] = {
        {"the root, chosen with Q", 0, {}},
        {"a bare grouping node", 1, {}},
        {"a picture under a bare node",
         2,
         {{130, 120, 170, 80, 0xFF808000}, {170, 120, 130, 80, 0xFF800080},  // P's cross, no white line
          {150, 100, 200, 100, 0xFF010100}}},                                 // P to C
    };
    for (const auto& c : cases) {
        auto root = Root();
        Node* g = Add(*root, 0, 100, 100);
        Node* p = Add(*g, 2, 150, 100);
        Add(*p, 3, 200, 100);
        // Indexed by the case's selected field, so each case selects exactly one node.
        Node* nodes[] = {root.get(), g, p};
        nodes[c.selected]->selected = true;

        RecordingCanvas canvas;
        root->Draw(canvas, false);

        // Only the selected picture P draws: a cross of two diagonals through (150 ± 20, 100 ± 20)
        // and one link to its child C.
        EXPECT_EQ(canvas.lines, c.lines) << c.name;
        // Sprites are queued for every picture in walk order, whatever is selected; the root and G
        // have picture 0 and queue none.
        EXPECT_EQ(canvas.sprites, (std::vector<int>{2, 3})) << c.name;
    }
}

}  // namespace
