// Grabbing, dragging and dropping blocks with the mouse buttons.
#include "app/log.h"
#include "game/game_state.h"
#include "world/block.h"
#include "world/physics.h"
#include "world/structure.h"

void GameState::GrabHovered()
{
    grabbed = hovered->structure;
    grabbed->SetBlockKinds(BlockKind::kGhost);
    hovered->hovered = true;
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
    if (hovered) {
        Structure* group = hovered->structure;
        const bool split = hovered->SplitOff();
        GrabHovered();
        // What is left of the group falls apart into its still-connected parts.
        if (split) {
            group->SplitDisconnected();
            PlayDetachSound();
        }
    }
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
    if (hovered) {
        // The sandbox and the editor carry the whole group.
        Structure* group = hovered->structure;
        if (!sandbox && !editorMode && hovered->SplitOff()) {
            PlayDetachSound();
            group->SplitDisconnected();
        }
        GrabHovered();
    }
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
    // Before the first move of a drag the hovered block is the grabbed one: its body is
    // made anew and the physics step gives the new body a drag joint of its own.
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
