// Grabbing, dragging and dropping blocks with the mouse buttons.
#include "app/log.h"
#include "game/game_state.h"
#include "world/block.h"
#include "world/physics.h"
#include "world/structure.h"

void GameState::GrabHovered(bool wholeGroup)
{
    Block* block = hovered;
    Structure* group = block->structure;
    if (!wholeGroup && block->SplitOff()) {
        // What is left of the group falls apart into its still-connected parts.
        group->SplitDisconnected();
        PlayDetachSound();
    }
    grabbed = block->structure;
    grabbed->SetBlockKinds(BlockKind::kGhost);
    block->hovered = true;
    dragState = kDragging;
}

void GameState::EndDrag(bool weld)
{
    if (dragState != kDragging)
        return;
    if (weld && grabbed && grabbed->WeldNearest())
        PlayAttachSound();
    if (grabbed)
        grabbed->SetBlockKinds(BlockKind::kNormal);
    grabbed = nullptr;
    dragState = kNotDragging;
}

void GameState::OnLeftButtonDown(int x, int y)
{
    // A click ends the intro cut-scene, on a block or not.
    cutSceneRunning = false;
    if (dragState != kNotDragging)
        return;
    if (hovered)
        GrabHovered(false);
    if (editorMode) {
        gLog.Print(Log::kScreen, "X:%d, Y:%d", x, y);
        gLog.Print(Log::kScreen, "%d", selectedLayer);
        PickSprite(x, y);
    }
}

void GameState::OnRightButtonDown(int x, int y)
{
    cutSceneRunning = false;
    if (dragState != kNotDragging)
        return;
    if (hovered)
        GrabHovered(sandbox || editorMode);
    if (editorMode)
        gLog.Print(Log::kScreen, "X:%d, Y:%d", x, y);
}

void GameState::OnLeftButtonUp(int x, int y)
{
    EndDrag(true);
    if (editorMode) {
        gLog.Print(Log::kScreen, "X:%d, Y:%d", x, y);
        for (const std::unique_ptr<Node>& root : layerRoots)
            root->ClearDragged();
    }
    // The hero's contacts follow the blocks' new kinds.
    gPhysics.RefilterHero();
}

void GameState::OnRightButtonUp()
{
    EndDrag(true);
    gPhysics.RefilterHero();
}

void GameState::OnMiddleButton(int x, int y)
{
    // Rebuilding the grabbed group's body mid-drag would cut it loose from the drag.
    if (dragState != kNotDragging)
        return;
    if (hovered) {
        hovered->structure->RebuildBody();
        if (sandbox || editorMode) {
            // Stone, ghost, normal, goal and round again; the sandbox has no goal.
            int kind = (hovered->kind + 1) % 4;
            if (sandbox && kind == BlockKind::kGoal)
                kind = (kind + 1) % 4;
            hovered->SetKind(kind, true);
            hovered->SplitOff();
        }
    }
    if (editorMode)
        gLog.Print(Log::kScreen, "X:%d, Y:%d", x, y);
}
