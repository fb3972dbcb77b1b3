#include "app/view.h"
#include "game/game_state.h"
#include "game/menu_link.h"
#include "world/block.h"
#include "world/physics.h"

namespace {

// Half-width of the square searched around the cursor, px.
constexpr float kHoverRadius = 100.0f;
constexpr float kEditorHoverRadius = 1.0f;
constexpr float kHoveredTint = 1.5f;

}  // namespace

void GameState::ClearHover()
{
    if (!hovered)
        return;
    hovered->ResetTint();
    hovered->hovered = false;
    hovered = nullptr;
}

void GameState::OnViewMoved()
{
    OnMouseMove(static_cast<int>(gView.CursorWorldX()), static_cast<int>(gView.CursorWorldY()));
}

void GameState::OnMouseMove(int x, int y)
{
    ClearHover();
    if (gMenuLink->IsVisible())
        return;
    if (dragState == kNotDragging)
        HoverBlockAt(x, y);
    // The scene editor's dragged sprites follow the cursor, a block drag or not.
    if (editorMode) {
        for (const std::unique_ptr<Node>& root : layerRoots)
            root->SetDraggedPosition(static_cast<float>(x), static_cast<float>(y));
    }
}

void GameState::HoverBlockAt(int x, int y)
{
    const float radius = editorMode ? kEditorHoverRadius : kHoverRadius;
    Block* block = gPhysics.FindBlockAt(radius, x, y);
    if (!block)
        return;
    // In the game mode only blocks the player may move are highlighted.
    const bool movable = block->kind == BlockKind::kGhost || block->kind == BlockKind::kNormal;
    if (movable || editorMode || sandbox) {
        hovered = block;
        block->tint = kHoveredTint;
        block->hovered = true;
    }
}
