// The scene file: each node's record and then its children's, layer 0's tree first.
#include "scene/scene_file.h"

#include <cmath>
#include <locale>
#include <sstream>

namespace {

// The writer's line end, whatever the platform.
constexpr const char* kLineEnd = "\r\n";

// Pictures 12 to 14 come out of a file selected: the intro animates them.
bool IsAnimatedPicture(int spriteIndex) { return spriteIndex >= 12 && spriteIndex <= 14; }

D3DXMATRIX Sprite::*const kStoredMatrices[] = {
    &Sprite::local, &Sprite::world, &Sprite::rotation, &Sprite::translation, &Sprite::scale, &Sprite::home,
};

bool ReadMatrix(TextReader& tokens, D3DXMATRIX& matrix)
{
    for (int k = 0; k < 16; ++k) {
        float& entry = (&matrix._11)[k];
        if (!tokens.ReadExtracted("matrix entry", entry))
            return false;
        if (std::fabs(entry) > SceneFileReader::kMaxMatrixEntry)
            return tokens.Fail("matrix entry " + tokens.QuotedToken() + " is out of range");
    }
    return true;
}

bool WithinRange(const D3DXMATRIX& matrix)
{
    for (int k = 0; k < 16; ++k) {
        if (!(std::fabs((&matrix._11)[k]) <= SceneFileReader::kMaxMatrixEntry))
            return false;
    }
    return true;
}

}  // namespace

bool Node::Load(SceneFileReader& file)
{
    return LoadAtDepth(file, 0, nullptr);
}

bool Node::LoadAtDepth(SceneFileReader& file, int depth, const D3DXMATRIX* parentWorld)
{
    TextReader& tokens = file.tokens;
    if (depth > SceneFileReader::kMaxDepth)
        return tokens.Fail("nodes nest deeper than " + std::to_string(SceneFileReader::kMaxDepth) + " levels");
    if (++file.nodeCount > SceneFileReader::kMaxNodes)
        return tokens.Fail("more than " + std::to_string(SceneFileReader::kMaxNodes) + " nodes");
    if (!tokens.ReadExtracted("sprite index", sprite.ref.spriteIndex) ||
        !tokens.ReadExtracted("layer", sprite.ref.layer))
        return false;
    // A picture on no layer of the five would be kept and never drawn.
    if (sprite.ref.layer < 0 || sprite.ref.layer >= kSceneLayerCount)
        return tokens.Fail("layer " + std::to_string(sprite.ref.layer) + " is not 0 to " +
                           std::to_string(kSceneLayerCount - 1));
    for (D3DXMATRIX Sprite::*matrix : kStoredMatrices) {
        if (!ReadMatrix(tokens, sprite.*matrix))
            return false;
    }
    // Where the picture lands once the game places it under its parent.
    Sprite placed = sprite;
    if (parentWorld != nullptr)
        placed.SetLocal(*parentWorld);
    if (!WithinRange(placed.world))
        return tokens.Fail("the picture's place under its parents is out of range");
    int childCount = 0;
    if (!tokens.ReadExtracted("child count", childCount))
        return false;
    // The writer never writes one; taken as none, it would hide a spoilt file.
    if (childCount < 0)
        return tokens.Fail("child count " + std::to_string(childCount) + " is negative");
    // Refused before any child is made, so a huge count costs nothing.
    if (childCount > SceneFileReader::kMaxNodes - file.nodeCount)
        return tokens.Fail("child count " + std::to_string(childCount) + " is more than the nodes a scene may hold");
    if (IsAnimatedPicture(sprite.ref.spriteIndex))
        selected = true;
    for (int i = 0; i < childCount; ++i) {
        auto child = std::make_unique<Node>();
        Node* node = child.get();
        node->selected = false;
        node->dragged = false;
        AddChild(child, 0, true);
        node->parent = this;
        if (!node->LoadAtDepth(file, depth + 1, &placed.world))
            return false;
    }
    return true;
}

void Node::Save(std::ostream& out) const
{
    out << sprite.ref.spriteIndex << kLineEnd << sprite.ref.layer << kLineEnd;
    for (D3DXMATRIX Sprite::*matrix : kStoredMatrices) {
        const D3DXMATRIX& m = sprite.*matrix;
        for (int row = 0; row < 4; ++row)
            out << m(row, 0) << ' ' << m(row, 1) << ' ' << m(row, 2) << ' ' << m(row, 3) << kLineEnd;
    }
    out << children.size() << kLineEnd;
    for (const std::unique_ptr<Node>& child : children)
        child->Save(out);
}

bool ReadSceneLayers(std::string_view text, SceneLayers& layers, std::string& error)
{
    SceneFileReader file(text, error);
    for (std::unique_ptr<Node>& root : layers) {
        root = std::make_unique<Node>();
        root->selected = false;
        root->dragged = false;
        if (!root->Load(file))
            return false;
    }
    // Whatever follows the fifth tree is never read.
    return true;
}

std::string WriteSceneLayers(const SceneLayers& layers)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    for (const std::unique_ptr<Node>& root : layers)
        root->Save(out);
    return out.str();
}
