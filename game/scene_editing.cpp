// The scene editor's commands: each acts, in the level editor only, on the selected
// sprites of the five layers, layer 0 first.
#include <cmath>
#include <vector>

#include "app/log.h"
#include "game/game_state.h"
#include "scene/scene_file.h"

namespace {

constexpr float kRotateStep = 0.1f;
constexpr float kEditorAnimationSpeed = 0.01f;
// Farther than any sprite the pick can reach.
constexpr float kPickStartDistance = 10000.0f;

}  // namespace

void GameState::SelectNextLayer()
{
    if (!editorMode)
        return;
    selectedLayer = (selectedLayer + 1) % kSceneLayerCount;
    layerRoots[selectedLayer]->selected = true;
}

void GameState::ShrinkSelectedSprites()
{
    if (!editorMode)
        return;
    for (const std::unique_ptr<Node>& root : layerRoots)
        root->ShrinkSelected(false);
}

void GameState::GrowSelectedSprites()
{
    if (!editorMode)
        return;
    for (const std::unique_ptr<Node>& root : layerRoots)
        root->GrowSelected(false);
}

void GameState::AnimateSelectedSprites()
{
    if (!editorMode)
        return;
    for (const std::unique_ptr<Node>& root : layerRoots)
        root->StartAnimation(kEditorAnimationSpeed);
}

void GameState::MoveSelectedSprites(float up, float right)
{
    if (!editorMode)
        return;
    for (const std::unique_ptr<Node>& root : layerRoots)
        root->MoveSelected(up, right);
}

void GameState::StoreSelectedSpritesHome()
{
    if (!editorMode)
        return;
    for (const std::unique_ptr<Node>& root : layerRoots)
        root->StoreHome();
}

void GameState::RotateSelectedSpritesLeft()
{
    if (!editorMode)
        return;
    for (const std::unique_ptr<Node>& root : layerRoots)
        root->RotateSelected(-kRotateStep, false);
}

void GameState::RotateSelectedSpritesRight()
{
    if (!editorMode)
        return;
    for (const std::unique_ptr<Node>& root : layerRoots)
        root->RotateSelected(kRotateStep, false);
}

void GameState::AddChildSprite(int spriteIndex)
{
    if (!editorMode)
        return;
    // Under the first selected node of the first layer with a selected picture; with
    // none, straight under the chosen layer's root, with no link to it.
    Node* root = layerRoots[selectedLayer].get();
    bool force = true;
    for (const std::unique_ptr<Node>& layer : layerRoots) {
        if (layer->HasSelected()) {
            root = layer.get();
            force = false;
            break;
        }
    }
    int holderDepth = 0;
    if (!force)
        root->ChildHolder(holderDepth);
    // Never build a scene that its file could not hold: the game would refuse to load it.
    if (holderDepth + 1 > SceneFileReader::kMaxDepth) {
        gLog.Print(Log::kScreen | Log::kFile, "No sprite added: sprites nest at most %d levels deep in a scene",
                   SceneFileReader::kMaxDepth);
        return;
    }
    if (NodeCount(layerRoots) >= SceneFileReader::kMaxNodes) {
        gLog.Print(Log::kScreen | Log::kFile, "No sprite added: a scene holds at most %d nodes",
                   SceneFileReader::kMaxNodes);
        return;
    }
    auto node = std::make_unique<Node>();
    newNode = node.get();
    root->AddChild(node, spriteIndex, force);
}

void GameState::PickSprite(int x, int y)
{
    std::vector<Node*> candidates;
    for (const std::unique_ptr<Node>& root : layerRoots)
        root->PickNear(x, y, candidates);
    for (const std::unique_ptr<Node>& root : layerRoots)
        root->ClearSelected();
    // The nearest wins; of equally near ones the first collected (lower layer, earlier
    // in the walk).
    Node* best = nullptr;
    float bestDistance = kPickStartDistance;
    for (Node* candidate : candidates) {
        const float dx = static_cast<float>(x) - candidate->sprite.world._41;
        const float dy = candidate->sprite.world._42 - static_cast<float>(y);
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = candidate;
        }
    }
    if (best != nullptr) {
        best->selected = true;
        best->dragged = true;
    }
}
