#include "scene/scene_layers.h"

SceneLayers EmptySceneLayers()
{
    SceneLayers layers;
    for (int layer = 0; layer < kSceneLayerCount; ++layer) {
        layers[layer] = std::make_unique<Node>();
        layers[layer]->sprite.ref.layer = layer;
        layers[layer]->selected = false;
        layers[layer]->dragged = false;
    }
    return layers;
}
