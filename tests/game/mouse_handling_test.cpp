#include <algorithm>

#include "app/view.h"
#include "tests/support/gameplay_fixture.h"

using testplay::GameplayTest;

namespace {

enum class Mode { kGame, kSandbox, kEditor };
enum class Button { kLeft, kRight };

void SetMode(Mode mode)
{
    gGameState.sandbox = mode == Mode::kSandbox;
    gGameState.editorMode = mode == Mode::kEditor;
}

int CountKind(const Structure* structure, int kind)
{
    return static_cast<int>(std::count_if(structure->blocks.begin(), structure->blocks.end(),
                                          [kind](const Block* block) { return block->kind == kind; }));
}

class MouseHandlingTest : public GameplayTest {
protected:
    // A welded row A-B-C whose right end is stone, and a block L on its own.
    void ResetState() override
    {
        GameplayTest::ResetState();
        row = WeldedRow(300.0f, 400.0f, 3);
        row[2]->SetKind(BlockKind::kStone, true);
        alone = NewBlock(600.0f, 400.0f);
    }

    static void Press(Button button, int x, int y)
    {
        if (button == Button::kLeft)
            gGameState.OnLeftButtonDown(x, y);
        else
            gGameState.OnRightButtonDown(x, y);
    }
    static void Release(Button button)
    {
        if (button == Button::kLeft)
            gGameState.OnLeftButtonUp(0, 0);
        else
            gGameState.OnRightButtonUp();
    }

    std::vector<Block*> row;
    Block* alone = nullptr;
};

TEST_F(MouseHandlingTest, PressGrabsByModeButtonAndHover)
{
    enum Target { kNothing, kMiddle, kStoneEnd, kAlone };
    const struct {
        Mode mode;
        Button button;
        Target target;
        GameState::DragState dragState;
        int grabbedBlocks;   // blocks in the grabbed structure
        int grabbedGhosts;   // of them turned ghost
        int detachSounds;
        size_t structures;   // in the map afterwards
    } cases[] = {
        {Mode::kGame, Button::kLeft, kMiddle, GameState::kDragging, 1, 1, 1, 4},
        {Mode::kGame, Button::kRight, kMiddle, GameState::kDragging, 1, 1, 1, 4},
        {Mode::kGame, Button::kLeft, kAlone, GameState::kDragging, 1, 1, 0, 2},
        {Mode::kGame, Button::kLeft, kStoneEnd, GameState::kNotDragging, 0, 0, 0, 2},
        {Mode::kGame, Button::kRight, kNothing, GameState::kNotDragging, 0, 0, 0, 2},
        {Mode::kSandbox, Button::kLeft, kMiddle, GameState::kDragging, 1, 1, 1, 4},
        {Mode::kSandbox, Button::kRight, kMiddle, GameState::kDragging, 3, 2, 0, 2},
        {Mode::kSandbox, Button::kRight, kStoneEnd, GameState::kDragging, 3, 2, 0, 2},
        {Mode::kEditor, Button::kLeft, kMiddle, GameState::kDragging, 1, 1, 1, 4},
        {Mode::kEditor, Button::kRight, kMiddle, GameState::kDragging, 3, 2, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        ResetState();
        SetMode(c.mode);
        const Block* targets[] = {nullptr, row[1], row[2], alone};
        const Block* target = targets[c.target];
        if (target)
            HoverOver(target);
        gGameState.cutSceneRunning = true;
        Press(c.button, 1, 1);

        EXPECT_FALSE(gGameState.cutSceneRunning);
        EXPECT_EQ(gGameState.dragState, c.dragState);
        EXPECT_EQ(gGameState.structures.size(), c.structures);
        EXPECT_EQ(RestartsOf(testplay::kDetach0, 3), c.detachSounds);
        if (c.dragState == 0) {
            EXPECT_EQ(gGameState.grabbed, nullptr);
            continue;
        }
        ASSERT_NE(gGameState.grabbed, nullptr);
        EXPECT_EQ(gGameState.grabbed, target->structure);
        EXPECT_EQ(gGameState.grabbed->blocks.size(), static_cast<size_t>(c.grabbedBlocks));
        EXPECT_EQ(CountKind(gGameState.grabbed, BlockKind::kGhost), c.grabbedGhosts);
        EXPECT_TRUE(target->hovered);
    }
}

TEST_F(MouseHandlingTest, EitherReleaseEndsEitherDragWeldingWhereItLies)
{
    const struct {
        Button press, release;
        bool nextToRow;  // the middle block, still beside the row's first block
        int attachSounds;
    } cases[] = {
        {Button::kLeft, Button::kLeft, true, 1},   {Button::kLeft, Button::kRight, true, 1},
        {Button::kRight, Button::kLeft, true, 1},  {Button::kRight, Button::kRight, true, 1},
        {Button::kLeft, Button::kLeft, false, 0},  {Button::kRight, Button::kRight, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        ResetState();
        Block* block = c.nextToRow ? row[1] : alone;
        HoverOver(block);
        Press(c.press, 0, 0);
        ASSERT_EQ(gGameState.dragState, 1);
        Release(c.release);

        EXPECT_EQ(gGameState.dragState, 0);
        EXPECT_EQ(gGameState.grabbed, nullptr);
        EXPECT_EQ(block->kind, BlockKind::kNormal);
        EXPECT_EQ(RestartsOf(testplay::kAttach0, 3), c.attachSounds);
        // Welded back to its normal neighbour; the stone end never welds.
        EXPECT_EQ(block->structure == row[0]->structure, c.nextToRow);
        EXPECT_NE(block->structure, row[2]->structure);
    }
}

// The cursor is on the screen, the drag in the level: with the camera moved on, the block
// follows the cursor into the level the screen shows.
TEST_F(MouseHandlingTest, DraggedBlockFollowsTheCursorAndWeldsWhereItIsDropped)
{
    for (const float cameraX : {0.0f, 600.0f}) {
        SCOPED_TRACE(testing::Message() << "camera at " << cameraX);
        ResetState();
        // L is carried 70 px right, against M's left side.
        Block* carried = NewBlock(600.0f + cameraX, 400.0f);
        Block* resting = NewBlock(700.0f + cameraX, 400.0f);
        gGameState.anchorAll = true;
        gView.cameraX = cameraX;
        HoverOver(carried);
        gGameState.OnLeftButtonDown(615, 418);
        gView.mouseX = 685;
        gView.mouseY = 418;
        StepFrames(120);
        EXPECT_NEAR(carried->GetWorldX(), 670.0f + cameraX, 10.0f);
        EXPECT_NEAR(carried->GetWorldY(), 400.0f, 10.0f);

        gGameState.OnLeftButtonUp(685, 418);
        EXPECT_EQ(carried->structure, resting->structure);
        EXPECT_FLOAT_EQ(carried->GetWorldX() + 30.0f, resting->GetWorldX());
        EXPECT_FLOAT_EQ(carried->GetWorldY(), resting->GetWorldY());
        EXPECT_EQ(RestartsOf(testplay::kAttach0, 3), 1);
        EXPECT_EQ(carried->kind, BlockKind::kNormal);
    }
}

// A dragged block passes through ghost blocks; dropped half inside one, it is solid
// again and pushed out of it.
TEST_F(MouseHandlingTest, ABlockDroppedIntoAGhostBlockIsPushedOut)
{
    // A stone floor from (840, 436) to (960, 472); on it, the ghost from x 920 to 950.
    Block* floor = NewBlock(840.0f, 436.0f, 4);
    floor->SetKind(BlockKind::kStone, true);
    Block* ghost = NewBlock(920.0f, 400.0f);
    ghost->SetKind(BlockKind::kGhost, true);
    HoverOver(alone);
    gGameState.OnLeftButtonDown(615, 418);
    // Its middle to (920, 410): from x 905 to 935, half inside the ghost, just above the
    // floor.
    gView.mouseX = 920;
    gView.mouseY = 410;
    StepFrames(120);
    ASSERT_NEAR(alone->GetWorldX(), 905.0f, 2.0f);

    gGameState.OnLeftButtonUp(920, 410);
    gGameState.OnMouseMove(0, 0);
    StepFrames(120);
    EXPECT_NE(alone->structure, ghost->structure);
    // Out by the shorter way, left, against the ghost's side.
    EXPECT_NEAR(alone->GetWorldX(), 890.0f, 3.0f);
    EXPECT_NEAR(alone->GetWorldY(), 400.0f, 3.0f);
}

TEST_F(MouseHandlingTest, DuringADragPressesDoNothingAndAMoveDropsTheHighlight)
{
    HoverOver(row[1]);
    gGameState.OnLeftButtonDown(0, 0);
    Structure* grabbed = gGameState.grabbed;
    const size_t structures = gGameState.structures.size();

    gGameState.cutSceneRunning = true;
    gGameState.OnRightButtonDown(0, 0);
    gGameState.OnLeftButtonDown(0, 0);
    EXPECT_FALSE(gGameState.cutSceneRunning);
    EXPECT_EQ(gGameState.grabbed, grabbed);
    EXPECT_EQ(gGameState.structures.size(), structures);
    EXPECT_EQ(RestartsOf(testplay::kDetach0, 3), 1);

    HoverOver(row[0]);
    EXPECT_EQ(gGameState.hovered, nullptr);
    EXPECT_FALSE(row[1]->hovered);
    EXPECT_FALSE(row[0]->hovered);
    EXPECT_EQ(row[1]->tint, 0.5f);
}

TEST_F(MouseHandlingTest, WheelStepsTheKindAndTakesTheBlockOutOfItsGroup)
{
    using namespace BlockKind;
    const struct {
        Mode mode;
        int start;
        int kinds[4];  // after each of four turns
    } cases[] = {
        {Mode::kSandbox, kNormal, {kStone, kGhost, kNormal, kStone}},
        {Mode::kSandbox, kGoal, {kStone, kGhost, kNormal, kStone}},
        {Mode::kEditor, kNormal, {kGoal, kStone, kGhost, kNormal}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        ResetState();
        SetMode(c.mode);
        Block* block = row[0];
        block->SetKind(c.start, true);
        HoverOver(block);
        ASSERT_EQ(gGameState.hovered, block);
        for (int kind : c.kinds) {
            gGameState.OnMiddleButton(0, 0);
            EXPECT_EQ(block->kind, kind);
            EXPECT_EQ(block->tint, kind == kGhost ? 0.5f : 1.0f);
        }
        EXPECT_EQ(block->structure->blocks.size(), 1u);
        EXPECT_EQ(row[1]->structure, row[2]->structure);
        EXPECT_EQ(RestartsOf(testplay::kDetach0, 3), 0);
    }
}

// In the game mode the wheel changes no kind and splits nothing: it rebuilds the hovered
// group's body, which then starts at rest with its origin on the group's centre of mass,
// its blocks where they were.
TEST_F(MouseHandlingTest, WheelInTheGameModeOnlyRebuildsTheBody)
{
    const struct {
        const char* name;
        int block;    // -1: the block on its own
        float centreX, centreY;
        size_t groupSize;
    } cases[] = {
        // One 30 x 36 cell at (600, 400); three of them in a row from (300, 400).
        {"block on its own", -1, 615.0f, 418.0f, 1},
        {"welded row", 0, 345.0f, 418.0f, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Block* block = c.block < 0 ? alone : row[static_cast<size_t>(c.block)];
        const float x = block->GetWorldX(), y = block->GetWorldY();
        block->structure->body->SetLinearVelocity(b2Vec2(1.0f, 2.0f));
        HoverOver(block);
        gGameState.OnMiddleButton(0, 0);

        EXPECT_EQ(block->kind, BlockKind::kNormal);
        EXPECT_EQ(block->structure->blocks.size(), c.groupSize);
        const b2Body* body = block->structure->body;
        ASSERT_NE(body, nullptr);
        EXPECT_NEAR(body->GetPosition().x * 100.0f, c.centreX, 0.01f);
        EXPECT_NEAR(body->GetPosition().y * 100.0f, c.centreY, 0.01f);
        EXPECT_EQ(body->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
        EXPECT_NEAR(block->GetWorldX(), x, 0.01f);
        EXPECT_NEAR(block->GetWorldY(), y, 0.01f);
    }
}

// Pressed before the cursor has moved, the middle button still finds the grabbed block
// hovered: its group's body is made anew under the drag, which carries on with the new
// body; in the editor the block also steps its kind and leaves the carried group, and
// the click's position is shown.
TEST_F(MouseHandlingTest, MiddleButtonDuringADragRebuildsTheBodyAndTheDragGoesOn)
{
    const struct {
        Mode mode;
        Button button;
        size_t carriedBlocks;  // in the grabbed group once the wheel has turned
        int middleKind;        // of the block under the cursor
        int positionLines;     // "X:.., Y:.." for the press and the wheel
    } cases[] = {
        {Mode::kGame, Button::kLeft, 1, BlockKind::kGhost, 0},
        {Mode::kEditor, Button::kRight, 2, BlockKind::kNormal, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        ResetState();
        SetMode(c.mode);
        gGameState.anchorAll = true;
        HoverOver(row[1]);
        Press(c.button, 345, 418);
        Structure* grabbed = gGameState.grabbed;
        StepFrames(2);
        ASSERT_EQ(gGameState.hovered, row[1]);

        // A body made anew starts at rest.
        grabbed->body->SetLinearVelocity(b2Vec2(1.0f, 2.0f));
        gGameState.OnMiddleButton(345, 418);
        EXPECT_EQ(grabbed->body->GetLinearVelocity(), b2Vec2(0.0f, 0.0f));
        EXPECT_EQ(row[1]->kind, c.middleKind);
        EXPECT_EQ(gGameState.grabbed, grabbed);
        EXPECT_EQ(grabbed->blocks.size(), c.carriedBlocks);
        EXPECT_EQ(ScreenCount("X:345, Y:418"), c.positionLines);

        // The group follows the cursor 200 px down and to the right.
        const float x = grabbed->blocks.front()->GetWorldX();
        const float y = grabbed->blocks.front()->GetWorldY();
        gView.mouseX = 545;
        gView.mouseY = 618;
        StepFrames(180);
        EXPECT_NEAR(grabbed->blocks.front()->GetWorldX(), x + 200.0f, 10.0f);
        EXPECT_NEAR(grabbed->blocks.front()->GetWorldY(), y + 200.0f, 10.0f);

        Release(c.button);
        EXPECT_EQ(gGameState.dragState, GameState::kNotDragging);
        for (const Structure* structure : gGameState.structures) {
            ASSERT_NE(structure->body, nullptr);
            EXPECT_EQ(CountKind(structure, BlockKind::kGhost), 0);
        }
    }
}

TEST_F(MouseHandlingTest, EditorClicksShowTheirPositionOnScreen)
{
    gGameState.editorMode = true;
    gGameState.selectedLayer = 3;
    gGameState.OnLeftButtonDown(12, 34);
    EXPECT_EQ(ScreenCount("X:12, Y:34"), 1);
    ASSERT_EQ(gLog.screenLines.size(), 2u);
    EXPECT_EQ(gLog.screenLines.front().text.substr(gLog.screenLines.front().text.find(' ') + 1), "3");
    gGameState.OnLeftButtonUp(56, 78);
    gGameState.OnRightButtonDown(90, 12);
    gGameState.OnMiddleButton(34, 56);
    for (const char* line : {"X:56, Y:78", "X:90, Y:12", "X:34, Y:56"})
        EXPECT_EQ(ScreenCount(line), 1) << line;

    gLog.screenLines.clear();
    gGameState.editorMode = false;
    gGameState.OnLeftButtonDown(12, 34);
    gGameState.OnMiddleButton(34, 56);
    EXPECT_TRUE(gLog.screenLines.empty());
}

}  // namespace

// Under the hold, dragged blocks pass through each other, so a player can drop a heap
// deeper than a map may hold; saving it would lose the level to a file the game refuses.
TEST_F(MouseHandlingTest, AHeapDraggedTogetherUnderTheHoldIsNotSavedOverTheLevel)
{
    UseOwnFolders();
    WriteMap("GameState.pzl", testplay::kOneBlockMap);
    gGameState.anchorAll = true;
    for (int i = 0; i < 18; ++i) {
        Block* block = NewBlock(50.0f + 50.0f * i, 550.0f);
        HoverOver(block);
        gGameState.OnLeftButtonDown(static_cast<int>(block->GetWorldX()) + 15, 568);
        gView.mouseX = 915;
        gView.mouseY = 218;
        StepFrames(60);
        gGameState.OnLeftButtonUp(915, 218);
        gGameState.OnMouseMove(0, 0);
    }

    EXPECT_FALSE(gGameState.SaveBlocks("GameState.pzl"));
    EXPECT_EQ(testworld::ReadFile((runDirectory / "assets" / "blockstates" / "GameState.pzl").string()),
              testplay::kOneBlockMap);
    EXPECT_EQ(ScreenCount("it would not load back"), 1);
}
