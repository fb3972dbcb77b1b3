#pragma once
#include <cstdint>
#include <list>

#include "app/log.h"
#include "scene/scene_layers.h"

class Block;
class Comet;
class Structure;

// The game-play record's fields, kept apart from its operations so that a fresh record
// can be moved in over them whole once the old map has left the physics world.
struct GameStateRecord {
    // Whether the mouse holds a group.
    enum DragState : int { kNotDragging = 0, kDragging = 1 };

    // The block map.
    std::list<Structure*> structures;

    // The modes.
    bool sandbox = false;
    bool editorMode = false;
    bool spaceMode = false;
    bool anchorAll = false;

    // The level flow: clock, checkpoint, cut-scene, tutorial, game over and victory.
    float levelTime = 0.0f;
    int checkpointIndex = 0;
    bool cutSceneRunning = false;
    bool introDone = false;
    int cutSceneStep = 0;
    int64_t stepStart = 0;
    float stepElapsed = 0.0f;
    float stepDuration = 0.0f;
    int tutorialIndex = -1;
    bool gameOver = false;
    float gameOverTimer = 0.0f;
    bool victory = false;
    int64_t victoryTime = 0;
    Comet* comet = nullptr;

    // The sound ids.
    int ambientLoop = 0;
    int toyLoop = 0;
    int sandboxLoop = 0;
    int gameOverSound = 0;
    int victorySound = 0;
    int attachSounds[3] = {};
    int detachSounds[3] = {};

    // The mouse: the block under it and the group it drags.
    Block* hovered = nullptr;
    Structure* grabbed = nullptr;
    DragState dragState = kNotDragging;

    // The scene layers and the editor's choices in them.
    SceneLayers layerRoots = EmptySceneLayers();
    int selectedLayer = 0;
    Node* newNode = nullptr;  // not owned: it lives in a layer
};

// The game-play record everything else meets in: the block map, the modes, the level
// flow, the sound ids, the scene layers and the mouse-drag state.
class GameState : public GameStateRecord {
public:
    // The block maps of the level and of the sandbox, under "../assets/blockstates/".
    static constexpr const char* kLevelFile = "GameState.pzl";
    static constexpr const char* kSandboxFile = "Sandbox.pzl";

    GameState() = default;
    // Frees the block map's structures with their blocks. At exit the physics world has
    // already gone with every body (the globals go in reverse order), so nothing is
    // deregistered.
    ~GameState();
    // A fresh record replaces this one whole; the map it held is released first (see
    // ReleaseMap), so no structure is left behind in the physics world or in memory.
    GameState& operator=(GameState&& other);

    // Once at start: opens every sound, makes the scene layers and loads the level's
    // resting scene, with no cut-scene pending and every block held in place.
    void Init();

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
    // The view moved under the still cursor: renews the hover where it now points.
    void OnViewMoved();
    // Gives the hovered block back its tint and forgets it.
    void ClearHover();
    // Mouse buttons at (x, y) world px, while no menu is open. A press grabs the hovered
    // block, split off its group (the right button takes the whole group in the sandbox
    // and the editor); either release welds the grabbed group where it lies and lets go.
    void OnLeftButtonDown(int x, int y);
    void OnLeftButtonUp(int x, int y);
    void OnRightButtonDown(int x, int y);
    void OnRightButtonUp();
    // Middle button and wheel: in the sandbox and the editor the hovered block's kind
    // steps on and the block leaves its group.
    void OnMiddleButton(int x, int y);

    // The level flow, once per main-loop pass: level clock, cut-scene, game-over pause,
    // tutorial windows, victory fade, checkpoints and edge scrolling.
    void Update();

    // Modes and the game's events.
    // A new game: the cut-scene and tutorial start over; from the sandbox the level is
    // reloaded first.
    void StartGame();
    // Into the sandbox with its own map (once), or only its view and music when on.
    void StartSandbox();
    // Starts the current map over: no tutorial windows, the view at home, the music of
    // the mode, and the cut-scene in the game mode. Ends space mode.
    void StartLevel();
    // A menu opens: settles a won level, drops a drag and lowers the game music.
    void OnMenuOpen();
    // A menu closes: the music of the current mode.
    void OnMenuClose();
    // Key P: weak upward gravity and the toy music, or back.
    void ToggleSpaceMode();
    // One of the three weld or split effects, at random.
    void PlayAttachSound();
    void PlayDetachSound();
    // Empties the physics world and loads the named map in its place. When the file
    // cannot be read the map is left empty: the old one's bodies are already gone.
    bool ReloadBlocks(const char* name);

    // Block-state files under "../assets/blockstates/".
    // Writes the block map to the named file, replacing it only once the new one is
    // complete; false if it could not be written, with a line where failureFlags send it.
    bool SaveBlocks(const char* name, int failureFlags = Log::kFile | Log::kScreen);
    // Replaces the block map with the named file's, the hero back at checkpoint 0 and no
    // hover or drag. A file that is missing or malformed is logged and changes nothing.
    bool LoadBlocks(const char* name);

    // Scene files, beside the block-state files ("SceneState3.pzl" to "SceneState12.pzl").
    // Writes the five scene layers, replacing the file only once the new one is complete.
    void SaveScene(const char* name);
    // Replaces the five scene layers with the named file's; with animate, layer 0's
    // selected pictures then ease from their home pose to the loaded one as the intro
    // sets the animation time. A missing file gets the current layers written to it; a
    // malformed one is logged and changes nothing. True when the file was read.
    bool LoadScene(const char* name, float speed, bool animate);

    // The scene editor, in the level editor only: each command acts on the selected
    // sprites of all five layers.
    // Q: the next layer becomes the one new sprites go to, and its root joins the selection.
    void SelectNextLayer();
    // Numpad - and +: one unit smaller or larger, with everything hanging below.
    void ShrinkSelectedSprites();
    void GrowSelectedSprites();
    // K: the selected sprites jump to their home pose and ease back as the animation
    // time is set.
    void AnimateSelectedSprites();
    // W, S, A, D: up and right by the given pixels.
    void MoveSelectedSprites(float up, float right);
    // I: the selected sprites' pose becomes their home.
    void StoreSelectedSpritesHome();
    // L and R: a tenth of a radian either way, with everything hanging below.
    void RotateSelectedSpritesLeft();
    void RotateSelectedSpritesRight();
    // 1 to 9 and Z to B: a new sprite of that picture (1 to 14) under the first selected
    // node, or else straight under the chosen layer's root; it follows the mouse until
    // the left button is released.
    void AddChildSprite(int spriteIndex);

    // Deletes every structure of the map with its blocks, taking any body still
    // registered with it, and forgets the hover and the drag; a reload that failed
    // behind Physics::Clear leaves the map so.
    void ReleaseMap();

    // Block editing.
    // A new block of a shape (0 rectangle, 1-4 slopes) and length in cells, top left
    // corner at (x, y), in a random colour, as a structure of its own; refused past the cap.
    void AddBlock(int type, int n, float x, float y);
    // The fallback floor when the level file cannot be read.
    void BuildDefaultMap();
    // Takes a structure out of the map and the physics world without deleting it;
    // false when it is not in the map.
    bool RemoveStructure(Structure* structure);
    // Gives a structure its body at the angle and appends it to the map.
    void AddStructure(Structure* structure, float angle);
    // Delete key: in the sandbox and the editor, deletes the hovered block's whole group.
    void DeleteHovered();
    // Space key: in the sandbox and the editor, recolours the hovered block.
    void CycleColour();

private:
    // The block nearest (x, y) within the hover reach becomes the hovered one.
    void HoverBlockAt(int x, int y);
    // The scene editor's mouse: the sprite nearest (x, y) within reach becomes the only
    // selected one and follows the mouse.
    void PickSprite(int x, int y);

    // Ends a drag: the grabbed group welds where it lies if asked, and its ghosts turn
    // back into normal blocks.
    void EndDrag(bool weld);
    // The hovered block's structure becomes the grabbed one, its blocks ghosts.
    void GrabHovered();
    // A press of either button: it ends the intro cut-scene and, unless a drag goes on,
    // grabs the hovered block, if any, split off its group by the left button and, in the
    // game mode, by the right one. False during a drag, when the press does nothing else.
    bool PressOnHovered(bool leftButton);
    // A won level starts over from its file, unless the player is editing a map.
    void SettleVictory();
    // The gains of each mode's music: the ambient loop in the game, the sandbox's own
    // loop (and no game-over tune) in the sandbox.
    void PlayGameMusic();
    void PlaySandboxMusic();

    // Level-flow steps.
    void EaseCutScene();
    void AdvanceCutScene();
    void BeginCutSceneStep(int step);
    void EndCutScene();
    void AdvanceGameOverPause(float dt);
    void OpenTutorialWindows(float heroX);
    void AdvanceCheckpoint(float heroX);
    void SetEdgeScroll() const;

    // Deletes a structure that is out of the map, with its blocks and their cells.
    static void DeleteStructure(Structure* structure);
};

extern GameState gGameState;
