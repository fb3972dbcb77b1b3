#pragma once
// Small scene trees built by hand for the node and file tests.
#include <memory>

#include "scene/node.h"

namespace scenetest {

// A root as the loader makes it: no picture, neither selected nor dragged.
inline std::unique_ptr<Node> Root(int layer = 0)
{
    auto root = std::make_unique<Node>();
    root->sprite.ref.layer = layer;
    root->selected = false;
    root->dragged = false;
    return root;
}

// A child of parent showing picture `index` (0 for none) at world (x, y), linked to its
// parent, neither selected nor dragged.
inline Node* Add(Node& parent, int index, float x, float y)
{
    auto child = std::make_unique<Node>();
    Node* node = child.get();
    node->selected = false;
    node->dragged = false;
    parent.AddChild(child, index, true);
    node->parent = &parent;
    node->sprite.SetPosition(x, y);
    return node;
}

}  // namespace scenetest
