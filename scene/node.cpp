// The walks of a scene tree: every one visits a node before its children, in order.
#include "scene/node.h"

#include <algorithm>

#include "scene/scene_canvas.h"

namespace {

// The editor's pick reaches this far from a picture's origin on either axis.
constexpr float kPickReach = 45.0f;
constexpr uint32_t kParentLinkColour = 0xFFFFFFFF;
constexpr uint32_t kChildLinkColour = 0xFF010100;

}  // namespace

void Node::PropagateTransform()
{
    for (const std::unique_ptr<Node>& child : children) {
        child->sprite.SetLocal(sprite.world);
        child->PropagateTransform();
    }
}

namespace {

// Applied to each selected (or forced) picture and, forced, to the pictures below it; a
// node without a picture breaks the forcing.
template <typename Operation>
void ApplyWithSubtree(Node& node, bool force, const Operation& operation)
{
    const bool apply = node.HasPicture() && (node.selected || force);
    if (apply)
        operation(node.sprite);
    for (const std::unique_ptr<Node>& child : node.children)
        ApplyWithSubtree(*child, apply, operation);
}

// Applied to the topmost flagged pictures only: what lies below them follows as their
// children.
template <typename Operation>
void ApplyToTopmost(Node& node, bool Node::*flag, const Operation& operation)
{
    if (node.HasPicture() && node.*flag) {
        operation(node.sprite);
        return;
    }
    for (const std::unique_ptr<Node>& child : node.children)
        ApplyToTopmost(*child, flag, operation);
}

}  // namespace

void Node::ShrinkSelected(bool force)
{
    ApplyWithSubtree(*this, force, [](Sprite& s) { s.Shrink(); });
}

void Node::GrowSelected(bool force)
{
    ApplyWithSubtree(*this, force, [](Sprite& s) { s.Grow(); });
}

void Node::RotateSelected(float angle, bool force)
{
    ApplyWithSubtree(*this, force, [angle](Sprite& s) { s.Rotate(angle); });
}

void Node::MoveSelected(float up, float right)
{
    ApplyToTopmost(*this, &Node::selected, [up, right](Sprite& s) { s.MoveBy(up, right); });
}

void Node::SetDraggedPosition(float x, float y)
{
    ApplyToTopmost(*this, &Node::dragged, [x, y](Sprite& s) { s.SetPosition(x, y); });
}

void Node::StartAnimation(float speed)
{
    // From the stored home pose to the pose the picture has now; t keeps its value.
    ApplyToTopmost(*this, &Node::selected, [speed](Sprite& s) {
        s.animating = true;
        s.speed = speed;
        s.currentPos = {};
        s.endPos = {s.world._41, s.world._42};
        s.startPos = {s.home._41, s.home._42};
        s.endScale = {s.world._11, s.world._22};
        s.startScale = {s.home._11, s.home._22};
    });
}

void Node::SetAnimationTime(float t)
{
    ApplyToTopmost(*this, &Node::selected, [t](Sprite& s) { s.t = t; });
}

void Node::StoreHome()
{
    ApplyToTopmost(*this, &Node::selected, [](Sprite& s) {
        s.home._41 = s.world._41;
        s.home._42 = s.world._42;
        s.home._11 = s.world._11;
        s.home._22 = s.world._22;
    });
}

void Node::ClearSelected()
{
    selected = false;
    for (const std::unique_ptr<Node>& child : children)
        child->ClearSelected();
}

void Node::ClearDragged()
{
    dragged = false;
    for (const std::unique_ptr<Node>& child : children)
        child->ClearDragged();
}

bool Node::HasSelected() const
{
    if (HasPicture() && selected)
        return true;
    return std::any_of(children.begin(), children.end(),
                       [](const std::unique_ptr<Node>& child) { return child->HasSelected(); });
}

Node* Node::DeleteSelected()
{
    if (HasPicture() && selected) {
        for (const std::unique_ptr<Node>& child : children)
            child->parent = parent;
        return this;
    }
    for (auto it = children.begin(); it != children.end(); ++it) {
        if ((*it)->DeleteSelected() == nullptr)
            continue;
        // The selected child goes; its children move to the end of this list.
        std::vector<std::unique_ptr<Node>> orphans = std::move((*it)->children);
        children.erase(it);
        for (std::unique_ptr<Node>& orphan : orphans)
            children.push_back(std::move(orphan));
        return nullptr;
    }
    return nullptr;
}

Node* Node::ChildHolder(int& depth)
{
    if (selected) {
        depth = 0;
        return this;
    }
    // A node has one parent: the first selected node of the walk takes it.
    for (const std::unique_ptr<Node>& child : children) {
        if (Node* holder = child->ChildHolder(depth)) {
            ++depth;
            return holder;
        }
    }
    return nullptr;
}

bool Node::AddChild(std::unique_ptr<Node>& child, int spriteIndex, bool force)
{
    int depth = 0;
    Node* holder = force ? this : ChildHolder(depth);
    if (holder == nullptr)
        return false;
    child->sprite.ref.spriteIndex = spriteIndex;
    child->sprite.ref.layer = holder->sprite.ref.layer;
    child->sprite.SetLocal(holder->sprite.world);
    if (!force)
        child->parent = holder;
    holder->children.push_back(std::move(child));
    return true;
}

void Node::PickNear(int x, int y, std::vector<Node*>& list)
{
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    const D3DXMATRIX& world = sprite.world;
    if (HasPicture() && world._41 - kPickReach <= fx && fx <= world._41 + kPickReach &&
        world._42 - kPickReach <= fy && fy <= world._42 + kPickReach)
        list.push_back(this);
    for (const std::unique_ptr<Node>& child : children)
        child->PickNear(x, y, list);
}

void Node::Draw(SceneCanvas& canvas, bool showLinks)
{
    sprite.Draw(canvas, selected);
    PropagateTransform();
    const float x = sprite.world._41, y = sprite.world._42;
    if (selected && parent != nullptr && parent->HasPicture())
        canvas.AddLine(x, y, parent->sprite.world._41, parent->sprite.world._42, kParentLinkColour);
    // Once a selected picture shows its links, its whole subtree shows them.
    const bool linkChildren = (HasPicture() && selected) || showLinks;
    for (const std::unique_ptr<Node>& child : children) {
        if (linkChildren)
            canvas.AddLine(x, y, child->sprite.world._41, child->sprite.world._42, kChildLinkColour);
        child->Draw(canvas, linkChildren);
    }
}
