#pragma once
#include <cstdint>
#include <list>

class Block;
class Comet;
class Node;
class Structure;

// The game-play record everything else meets in: the block map, the modes, the level
// flow, the sound ids, the scene layers and the mouse-drag state.
class GameState {
public:
    static constexpr int kLayerCount = 5;

    GameState();
    ~GameState() {}

    bool IsSpaceMode() const { return spaceMode; }
    bool IsAnchorAll() const { return anchorAll; }
    void ToggleAnchorAll() { anchorAll = !anchorAll; }
    bool IsHovered(const Block* block) const { return block == hovered; }
    bool IsGrabbed(const Structure* structure) const { return structure == grabbed; }
    // The current checkpoint (px); in the sandbox always the first, which it also selects.
    float CheckpointX();
    float CheckpointY();
    // Switches the level editor, with the camera's free scroll while it is on.
    void SetEditorMode(bool on);

    // The hero left the level: the game-over pause starts (not in the sandbox).
    void GameOver();
    // The hero reached the goal block.
    void Victory();

    // The cursor moved to (x, y) world px, or the view moved under it: renews the hover.
    void OnMouseMove(int x, int y);
    // Gives the hovered block back its tint and forgets it.
    void ClearHover();

    std::list<Structure*> structures;
    bool victory;
    bool gameOver;
    bool sandbox;
    int selectedLayer;
    Node* layerRoots[kLayerCount];
    Comet* comet;
    float levelTime;
    int64_t stepStart;
    float gameOverTimer;
    int checkpointIndex;
    int ambientLoop;
    int toyLoop;
    int sandboxLoop;
    int gameOverSound;
    int victorySound;
    int attachSounds[3];
    int detachSounds[3];
    int tutorialIndex;
    bool editorMode;
    bool spaceMode;
    bool cutSceneRunning;
    bool introDone;
    bool anchorAll;
    int dragState;
    Block* hovered;
    Structure* grabbed;
    int64_t victoryTime;
    Node* newNode;
    float stepElapsed;
    float stepDuration;
    int cutSceneStep;
};

extern GameState gGameState;
