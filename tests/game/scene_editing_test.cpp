// The scene editor inside the level editor: its commands, the sprite pick and drag, and
// the Delete key's sprite half.
#include <functional>
#include <sstream>

#include "scene/scene_file.h"
#include "tests/scene/scene_trees.h"
#include "tests/support/gameplay_fixture.h"

using namespace scenetest;
using testplay::GameplayTest;

namespace {

// The sprite's drawn x and y are its world matrix's translation row (_41, _42), the D3DX layout;
// the tests read them straight after a command or after Place().
float X(const Node* node) { return node->sprite.world._41; }
float Y(const Node* node) { return node->sprite.world._42; }

// Each test starts from the gameplay fixture's state, reset again by ResetState() wherever a table
// runs one case after another.
class SceneEditingTest : public GameplayTest {
protected:
    // Layers 0 to 4 are used here; the reference is to the root node that layerRoots owns.
    static Node& Layer(int layer) { return *gGameState.layerRoots[layer]; }

    // What a command can change: the stored placements and, per node, the flags and
    // the animation, which the file does not hold.
    static std::string Snapshot()
    {
        std::ostringstream out;
        out << WriteSceneLayers(gGameState.layerRoots) << gGameState.selectedLayer;
        // The std::function lets the lambda call itself, walking each tree root first, so a flag
        // flipped or a child added or removed anywhere changes the text.
        std::function<void(const Node&)> flags = [&](const Node& node) {
            // The trailing space keeps one node's child count from running into the next node's
            // flags.
            out << node.selected << node.dragged << node.sprite.animating << node.children.size() << ' ';
            for (const std::unique_ptr<Node>& child : node.children)
                flags(*child);
        };
        for (const std::unique_ptr<Node>& root : gGameState.layerRoots)
            flags(*root);
        return out.str();
    }

    // The frame hands every node its parent's placement before it is drawn.
    static void Place()
    {
        // Only the Delete test needs this: the moved children's world positions are read after
        // their new parent's placement is passed down.
        for (const std::unique_ptr<Node>& root : gGameState.layerRoots)
            root->PropagateTransform();
    }
};

// Each command runs twice on the same starting scene, outside the editor and in it, and must
// change nothing in the first case and something in the second.
TEST_F(SceneEditingTest, EditorCommandsActOnlyInTheLevelEditor)
{
    const struct {
        const char* name;
        std::function<void()> command;
    } commands[] = {
        {"Q", [] { gGameState.SelectNextLayer(); }},
        {"numpad -", [] { gGameState.ShrinkSelectedSprites(); }},
        {"numpad +", [] { gGameState.GrowSelectedSprites(); }},
        {"K", [] { gGameState.AnimateSelectedSprites(); }},
        {"W", [] { gGameState.MoveSelectedSprites(10, 0); }},
        {"D", [] { gGameState.MoveSelectedSprites(0, 10); }},
        {"I", [] { gGameState.StoreSelectedSpritesHome(); }},
        {"L", [] { gGameState.RotateSelectedSpritesLeft(); }},
        {"R", [] { gGameState.RotateSelectedSpritesRight(); }},
        {"3", [] { gGameState.AddChildSprite(3); }},
        {"B", [] { gGameState.AddChildSprite(14); }},
        {"Delete", [] { gGameState.DeleteHovered(); }},
        {"click", [] { gGameState.OnLeftButtonDown(100, 200); }},
        {"drag", [] { gGameState.OnMouseMove(300, 300); }},
        {"release", [] { gGameState.OnLeftButtonUp(300, 300); }},
    };
    for (const auto& c : commands) {
        for (const bool editor : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (editor ? " in the editor" : " outside it"));
            ResetState();
            // A selected, dragged picture off the pick's spot, with a child.
            Node* picture = Add(Layer(2), 5, 160, 200);
            Add(*picture, 6, 200, 260);
            picture->selected = picture->dragged = true;
            gGameState.editorMode = editor;
            const std::string before = Snapshot();
            c.command();
            // Comparing the whole snapshot also catches a command that outside the editor changes
            // only a flag or the chosen layer.
            EXPECT_EQ(Snapshot() != before, editor);
        }
    }
}

// From layer 0, presses 1 to 5 choose layers 1, 2, 3, 4, 0; roots already chosen stay selected, so
// after press 3 roots 1 to 3 are selected and root 0 only after press 5.
TEST_F(SceneEditingTest, QCyclesTheLayersAndSelectsEachRootOnTheWay)
{
    gGameState.editorMode = true;
    for (int press = 1; press <= 5; ++press) {
        gGameState.SelectNextLayer();
        EXPECT_EQ(gGameState.selectedLayer, press % 5);
        for (int layer = 0; layer < 5; ++layer)
            EXPECT_EQ(Layer(layer).selected, layer == 0 ? press == 5 : layer <= press) << layer;
    }
}

TEST_F(SceneEditingTest, ANewSpriteHangsUnderTheFirstSelectionOrElseTheChosenLayer)
{
    const struct {
        const char* name;
        int selectedInLayers[2];  // -1: none
        bool rootSelected;        // the chosen layer's root, by Q
        int holderLayer;          // where the new sprite goes
        bool underPicture;        // under the selected picture, linked to it
    } cases[] = {
        {"selections in layers 2 and 4", {2, 4}, false, 2, true},
        {"nothing selected", {-1, -1}, false, 1, false},
        {"only the root chosen with Q", {-1, -1}, true, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetState();
        gGameState.editorMode = true;
        // Layer 1 is the chosen layer, so a sprite with no selected picture to hang under goes
        // there.
        gGameState.selectedLayer = 1;
        Layer(1).selected = c.rootSelected;
        Node* selected[2] = {};
        for (int i = 0; i < 2; ++i) {
            if (c.selectedInLayers[i] < 0)
                continue;
            // The selected pictures stand at (300, 200) and (400, 200), away from the mouse
            // positions used below.
            selected[i] = Add(Layer(c.selectedInLayers[i]), 7, 300.0f + 100 * i, 200);
            selected[i]->selected = true;
        }

        gGameState.AddChildSprite(9);

        // With selections in layers 2 and 4, the layer-2 picture, the first one, takes the sprite,
        // which also takes its layer number 2.
        Node* holder = c.underPicture ? selected[0] : &Layer(c.holderLayer);
        ASSERT_FALSE(holder->children.empty());
        Node* added = holder->children.back().get();
        EXPECT_EQ(gGameState.newNode, added);
        EXPECT_EQ(added->sprite.ref.spriteIndex, 9);
        EXPECT_EQ(added->sprite.ref.layer, c.holderLayer);
        // A sprite hung straight under a layer root has no parent pointer; only one under a
        // picture is linked to it.
        EXPECT_EQ(added->parent, c.underPicture ? holder : nullptr);
        EXPECT_TRUE(added->selected);
        EXPECT_TRUE(added->dragged);
        // The older selection stays.
        for (Node* other : selected) {
            if (other != nullptr) {
                EXPECT_TRUE(other->selected);
            }
        }
        // The second selection gets no copy of the new sprite.
        if (selected[1] != nullptr) {
            EXPECT_TRUE(selected[1]->children.empty());
        }

        // It follows the mouse until the button is released.
        gGameState.OnMouseMove(600, 400);
        EXPECT_EQ(X(added), 600);
        EXPECT_EQ(Y(added), 400);
        // After the release the sprite is no longer dragged, so the move to (700, 500) leaves it
        // at x 600.
        gGameState.OnLeftButtonUp(600, 400);
        gGameState.OnMouseMove(700, 500);
        EXPECT_EQ(X(added), 600);
    }
}

// Sprites stand at x 100 and 150 in layer 0, 320 in layer 1 and 360 in layer 3, all at y 100; a
// click picks one only within 45 px on each axis, so (55, 145) reaches the first and (100, 146)
// reaches none.
TEST_F(SceneEditingTest, AClickPicksTheNearestSpriteWithinReachAndDragsIt)
{
    const struct {
        const char* name;
        int x, y;
        int picked;  // index into the sprites below; -1 none
    } clicks[] = {
        {"on the first", 100, 100, 0},
        {"nearer the second", 130, 100, 1},
        {"the same distance from the layer-1 and the layer-3 sprite", 340, 100, 2},
        {"46 px off on one axis", 100, 146, -1},
        {"45 px off on both axes", 55, 145, 0},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.name);
        ResetState();
        gGameState.editorMode = true;
        Node* sprites[] = {
            Add(Layer(0), 1, 100, 100),
            Add(Layer(0), 2, 150, 100),
            Add(Layer(1), 3, 320, 100),
            Add(Layer(3), 4, 360, 100),
        };
        // Layer 4's root and the layer-3 sprite start selected, so the test sees that a click
        // clears selections it did not make.
        Layer(4).selected = true;
        sprites[3]->selected = true;

        gGameState.OnLeftButtonDown(click.x, click.y);

        // Every other selection is dropped, the roots' included.
        for (int layer = 0; layer < 5; ++layer)
            EXPECT_FALSE(Layer(layer).selected);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(sprites[i]->selected, i == click.picked) << i;
            EXPECT_EQ(sprites[i]->dragged, i == click.picked) << i;
        }
        gGameState.OnMouseMove(500, 600);
        if (click.picked >= 0) {
            EXPECT_EQ(X(sprites[click.picked]), 500);
            EXPECT_EQ(Y(sprites[click.picked]), 600);
        }
        gGameState.OnLeftButtonUp(500, 600);
        // The release ends the drag; for a click that picked nothing, this holds trivially.
        EXPECT_FALSE(click.picked >= 0 && sprites[click.picked]->dragged);
    }
}

TEST_F(SceneEditingTest, NoPickWhileABlockIsDragged)
{
    gGameState.editorMode = true;
    Node* sprite = Add(Layer(0), 1, 100, 100);
    // While a block is being dragged, the click leaves the sprite unselected and undragged.
    gGameState.dragState = GameState::kDragging;
    gGameState.OnLeftButtonDown(100, 100);
    EXPECT_FALSE(sprite->selected);
}

TEST_F(SceneEditingTest, DeleteTakesTheSelectedSpriteAndHandsItsChildrenUp)
{
    gGameState.editorMode = true;
    Node* parent = Add(Layer(1), 1, 100, 100);
    // The deleted sprite sits at (200, 100); its children are 50, 50 and 100, 20 away from it.
    Node* doomed = Add(*parent, 2, 200, 100);
    Node* first = Add(*doomed, 3, 250, 150);
    Node* second = Add(*doomed, 4, 300, 120);
    Node* sibling = Add(*parent, 5, 100, 300);
    doomed->selected = true;
    // A drag is under way: the block half waits, the sprite half does not.
    gGameState.dragState = GameState::kDragging;

    gGameState.DeleteHovered();

    // The sibling keeps first place and the orphans follow it in their old order.
    ASSERT_EQ(parent->children.size(), 3u);
    EXPECT_EQ(parent->children[0].get(), sibling);
    EXPECT_EQ(parent->children[1].get(), first);
    EXPECT_EQ(parent->children[2].get(), second);
    EXPECT_EQ(first->parent, parent);
    EXPECT_EQ(second->parent, parent);
    // Their own offsets stay, now from the new parent.
    Place();
    // First: (100, 100) plus its offset (50, 50) gives (150, 150); second: plus (100, 20) gives
    // (200, 120).
    EXPECT_EQ(X(first), 150);
    EXPECT_EQ(Y(first), 150);
    EXPECT_EQ(X(second), 200);
    EXPECT_EQ(Y(second), 120);
}

}  // namespace
