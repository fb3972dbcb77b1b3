#pragma once
#include <memory>
#include <ostream>
#include <vector>

#include "scene/sprite.h"

class SceneCanvas;
class SceneFileReader;

// One node of a scene layer's tree. It owns its sprite and its children, and places the
// children at its own position (not its rotation or size). The editor's selection and
// drag live on the nodes; every operation walks a node before its children, in order.
class Node {
public:
    // Selected and dragged, with a new sprite, no children and no parent.
    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // A node has a picture when its sprite index is not 0; roots have none.
    bool HasPicture() const { return sprite.ref.spriteIndex != 0; }

    // Hands this node's world matrix down the whole subtree.
    void PropagateTransform();

    // Applied to every selected picture (or, forced, every picture) and, forced, to the
    // pictures below it; a node without a picture stops the forcing.
    void ShrinkSelected(bool force);
    void GrowSelected(bool force);
    void RotateSelected(float angle, bool force);

    // Applied to the topmost selected (dragged for SetDraggedPosition) pictures only;
    // the pictures below them follow as their children.
    void MoveSelected(float up, float right);
    void SetDraggedPosition(float x, float y);
    // The animation from the stored home pose to the pose the picture has now.
    void StartAnimation(float speed);
    void SetAnimationTime(float t);
    // The picture's position and scale now become its home pose.
    void StoreHome();

    // The flag off in the whole subtree, pictures or not.
    void ClearSelected();
    void ClearDragged();

    // Whether the subtree holds a selected picture.
    bool HasSelected() const;

    // Deletes at most one selected picture per call, the first met, its children moving
    // to the end of its holder's list. A selected picture at the top of the call is not
    // deleted: it is returned, its children given its own parent.
    Node* DeleteSelected();

    // Hangs child under the first node of the walk that is selected (or under this one
    // when forced), with that node's layer and placement; a forced add leaves the child
    // without a parent link. True, with child taken, when some node took it.
    bool AddChild(std::unique_ptr<Node>& child, int spriteIndex, bool force);
    // The node an unforced AddChild hangs a child under, null when none is selected;
    // depth is set to how many levels below this node it stands.
    Node* ChildHolder(int& depth);

    // Appends every picture within 45 px of (x, y) on both axes, in walk order.
    void PickNear(int x, int y, std::vector<Node*>& list);

    // Reads this node's record and its subtree; false at the first fault, which the
    // reader names. What was read stays with the node for its caller to throw away.
    bool Load(SceneFileReader& file);
    // Writes this node's record and its subtree.
    void Save(std::ostream& out) const;

    // Queues the subtree's pictures, placing each node's children first; a selected
    // picture also shows its links (white to a parent picture, dark to its descendants).
    void Draw(SceneCanvas& canvas, bool showLinks);

    bool selected = true;
    bool dragged = true;
    Sprite sprite;
    std::vector<std::unique_ptr<Node>> children;
    Node* parent = nullptr;  // for the editor's link line only; none for roots and forced adds

private:
    // parentWorld: where the parent lands once placed, null for a root (which stays put).
    bool LoadAtDepth(SceneFileReader& file, int depth, const D3DXMATRIX* parentWorld);
};
