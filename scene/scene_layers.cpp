/*
 * Makes the five empty layer roots and counts the nodes of the five trees, each node once, by
 * recursing through its children.
 */
#include "scene/scene_layers.h"

namespace {

int SubtreeSize(const Node& node)
{
    int size = 1;
    for (const std::unique_ptr<Node>& child : node.children)
        size += SubtreeSize(*child);
    return size;
}

}  // namespace

SceneLayers EmptySceneLayers()
{
    SceneLayers layers;
    for (int layer = 0; layer < kSceneLayerCount; ++layer) {
        layers[layer] = std::make_unique<Node>();
        // Children added under a root take the root's layer, and a new Node starts selected and
        // dragged, so both flags are turned off here.
        layers[layer]->sprite.ref.layer = layer;
        layers[layer]->selected = false;
        layers[layer]->dragged = false;
    }
    return layers;
}

int NodeCount(const SceneLayers& layers)
{
    int count = 0;
    for (const std::unique_ptr<Node>& root : layers)
        count += SubtreeSize(*root);
    return count;
}
