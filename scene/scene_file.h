#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text_reader.h"
#include "scene/scene_layers.h"

// A scene file being read: the five trees one after another, each node's record (sprite
// index, layer, the six matrices row by row, child count) followed by its children's.
class SceneFileReader {
public:
    // Every walk of a tree recurses once per level, so a file may nest no deeper; scenes
    // made in the editor nest a few levels.
    static constexpr int kMaxDepth = 256;
    // Every frame walks and places every node; a screenful of scenery is a few dozen.
    static constexpr int kMaxNodes = 10000;
    // Files above this size are refused unread. A scene of kMaxNodes nodes whose every
    // matrix entry takes the writer's longest form ("-0.000123457") is 12.8 MB.
    static constexpr size_t kMaxFileBytes = 32 << 20;
    // Matrix entries, as stored and as each picture lands under its parents, stay within
    // this: scenery sits within the level's pixels at modest scales, and far larger
    // values grow past single precision in the editor's next step, saving a scene that
    // could not be read back.
    static constexpr float kMaxMatrixEntry = 1.0e9f;

    SceneFileReader(std::string_view text, std::string& error) : tokens(text, error) {}

    TextReader tokens;
    int nodeCount = 0;
};

// The five layer trees of a scene file's text, as new roots that are neither selected
// nor dragged. On any fault: false with a one-line reason naming the line; `layers` is
// then unspecified.
bool ReadSceneLayers(std::string_view text, SceneLayers& layers, std::string& error);

// The scene file's text for the five layers: six significant digits, CR LF line ends.
std::string WriteSceneLayers(const SceneLayers& layers);
