#pragma once
#include <array>
#include <memory>

#include "scene/node.h"

// The five scene layers, layer 0 (the foreground) first, each a tree under a root
// without a picture.
constexpr int kSceneLayerCount = 5;
using SceneLayers = std::array<std::unique_ptr<Node>, kSceneLayerCount>;

// Five empty roots, each tagged with its layer, neither selected nor dragged.
SceneLayers EmptySceneLayers();

// Every node of the five trees, roots included.
int NodeCount(const SceneLayers& layers);
