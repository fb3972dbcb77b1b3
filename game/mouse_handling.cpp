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

bool GameState::PressOnHovered(bool leftButton)
{
    // A click ends the intro cut-scene, on a block or not.
    cutSceneRunning = false;
    if (dragState != kNotDragging)
        return false;
    if (!hovered)
        return true;
    Structure* group = hovered->structure;
    // The right button carries the whole group in the sandbox and the editor.
    const bool split = (leftButton || (!sandbox && !editorMode)) && hovered->SplitOff();
    // What is left of the group falls apart into its still-connected parts. The buttons
    // keep the orders the game always had, which leave the same blocks grabbed and apart:
    // the left one grabs before the rest breaks up and sounds the split last, the right
    // one sounds the split and breaks the rest up before it grabs.
    if (leftButton) {
        GrabHovered();
        if (split) {
            group->SplitDisconnected();
            PlayDetachSound();
        }
    } else {
        if (split) {
            PlayDetachSound();
            group->SplitDisconnected();
        }
        GrabHovered();
    }
    return true;
}

void GameState::OnLeftButtonDown(int x, int y)
{
    if (PressOnHovered(true) && editorMode) {
        gLog.Print(Log::kScreen, "X:%d, Y:%d", x, y);
        gLog.Print(Log::kScreen, "%d", selectedLayer);
        PickSprite(x, y);
    }
}

void GameState::OnRightButtonDown(int x, int y)
{
    if (PressOnHovered(false) && editorMode)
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
