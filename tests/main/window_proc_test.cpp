/*
 * Drives WindowProc directly with a null window handle and checks the globals it changes. These
 * cover the view's size and the mouse in screen units, hovering and grabbing, the key table, the
 * game and editor keys, the scene files and the run flag. Positions travel in lParam and keys in
 * wParam, and each test sets the global state it needs before sending. Tests build on
 * GameplayTest, whose world and block helpers they use.
 */
#include <functional>

#include "app/running.h"
#include "app/view.h"
#include "main/window_proc.h"
#include "tests/scene/scene_trees.h"
#include "tests/support/gameplay_fixture.h"

using testplay::GameplayTest;

namespace {

class WindowProcTest : public GameplayTest {
protected:
    // Puts gRunning back to true before the base fixture tears down, because the close test leaves
    // it false and no later test should start with the loop ended.
    void TearDown() override
    {
        gRunning = true;
        GameplayTest::TearDown();
    }
    // Packs x and y into lParam with MakeLParam for mouse and size messages; wParam carries button
    // or wheel data.
    static LRESULT Send(UINT message, WPARAM wParam, int x, int y)
    {
        return WindowProc(nullptr, message, wParam, MakeLParam(x, y));
    }
    // Key messages carry the virtual-key code in wParam and leave lParam zero.
    static LRESULT Key(UINT message, WPARAM key) { return WindowProc(nullptr, message, key, 0); }
    // Makes the client area and the back buffer the same size, so a client pixel is not stretched,
    // and sets the camera's right limit from the view width at this aspect.
    static void Preset(int width, int height, float aspect)
    {
        gView.backBufferWidth = gView.clientWidth = width;
        gView.backBufferHeight = gView.clientHeight = height;
        gView.aspect = aspect;
        gView.cameraMaxX = 8192.0f - static_cast<float>(gView.ViewWidth());
    }
};

TEST_F(WindowProcTest, MousePositionsInScreenUnitsAndWorldPixelsPerPreset)
{
    // The expected units match a view 768 units high and 768 × aspect wide, truncated: 960 of 1920
    // at 1.7777778 is 0.5 × 1365.33 = 682.67, so 682; 720 of 1440 at 1.6 is 614.4, so 614; 400 of
    // 800 at 1.3333334 is 512.
    const struct {
        int width, height;
        float aspect;
        float cameraX;
        int clientX, clientY;
        int unitX, unitY;
    } cases[] = {
        {1920, 1080, 1.7777778f, 100.0f, 960, 540, 682, 384},
        {1440, 900, 1.6f, 0.0f, 720, 450, 614, 384},
        {1024, 768, 1.3333334f, 50.0f, 300, 200, 300, 200},
        {800, 600, 1.3333334f, 112.0f, 400, 300, 512, 384},
        {800, 600, 1.3333334f, 0.0f, 1, 1, 1, 1},
        {1920, 1080, 1.7777778f, 0.0f, 1919, 1079, 1364, 767},
    };
    // In the editor every handler that takes a position shows it on screen.
    gGameState.editorMode = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        Preset(c.width, c.height, c.aspect);
        gView.cameraX = c.cameraX;
        EXPECT_EQ(Send(WM_MOUSEMOVE, 0, c.clientX, c.clientY), 0);
        EXPECT_EQ(gView.mouseX, c.unitX);
        EXPECT_EQ(gView.mouseY, c.unitY);

        // Only x is shifted by the camera, so case 0 shows "X:782, Y:384".
        const std::string world = "X:" + std::to_string(static_cast<int>(c.unitX + c.cameraX)) +
                                  ", Y:" + std::to_string(c.unitY);
        gLog.screenLines.clear();
        for (const UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONUP,
                                   WM_MOUSEWHEEL})
            EXPECT_EQ(Send(message, 0, c.clientX, c.clientY), 0) << message;
        // Each of the six messages returns 0, and five of them are expected to print the world
        // position line.
        EXPECT_EQ(ScreenCount(world), 5) << world;
    }
}

TEST_F(WindowProcTest, AResizedWindowStillHitsTheBlockUnderTheCursor)
{
    Block* block = NewBlock(300.0f, 400.0f);
    // The client area doubled in both directions; the back buffer stays 1024 x 768.
    EXPECT_EQ(Send(WM_SIZE, 0, 2048, 1536), 0);
    // The doubled client coordinates (630, 836) are halved back to (315, 418), which lies on the
    // block placed at (300, 400).
    Send(WM_MOUSEMOVE, 0, 630, 836);
    EXPECT_EQ(gView.mouseX, 315);
    EXPECT_EQ(gView.mouseY, 418);
    EXPECT_EQ(gGameState.hovered, block);
    // A left press on the hovered block grabs its whole structure, not the block alone.
    Send(WM_LBUTTONDOWN, 0, 630, 836);
    EXPECT_EQ(gGameState.grabbed, block->structure);
}

TEST_F(WindowProcTest, AMinimisedWindowKeepsTheLastSize)
{
    // A size with either side zero, as a minimised window reports, keeps the last stored client
    // size; the mouse then scales by 1024/storedWidth and 768/storedHeight, so 400 at 800 wide is
    // 512.
    const struct {
        int width, height;
        int storedWidth, storedHeight;
    } sizes[] = {{800, 600, 800, 600}, {0, 0, 800, 600}, {0, 600, 800, 600}, {1024, 768, 1024, 768}};
    for (const auto& size : sizes) {
        EXPECT_EQ(Send(WM_SIZE, 0, size.width, size.height), 0);
        EXPECT_EQ(gView.clientWidth, size.storedWidth);
        EXPECT_EQ(gView.clientHeight, size.storedHeight);
        Send(WM_MOUSEMOVE, 0, 400, 300);
        EXPECT_EQ(gView.mouseX, 400 * 1024 / size.storedWidth);
        EXPECT_EQ(gView.mouseY, 300 * 768 / size.storedHeight);
    }
    // Before the window or the view has a size a client pixel is one screen unit.
    gView.clientWidth = gView.clientHeight = 0;
    Send(WM_MOUSEMOVE, 0, 400, 300);
    EXPECT_EQ(gView.mouseX, 400);
    EXPECT_EQ(gView.mouseY, 300);
    Send(WM_SIZE, 0, 1024, 768);
    gView.aspect = 0.0f;
    Send(WM_MOUSEMOVE, 0, 401, 301);
    EXPECT_EQ(gView.mouseX, 401);
    EXPECT_EQ(gView.mouseY, 301);
}

TEST_F(WindowProcTest, UnderAMenuTheSizeKeysAndMousePositionAreStillKept)
{
    Block* block = NewBlock(300.0f, 400.0f);
    // With the menu shown, sizes and the key table are still recorded, but P does not toggle space
    // mode and no block gets hovered.
    gMenu.visible = true;
    EXPECT_EQ(Send(WM_SIZE, 0, 800, 600), 0);
    EXPECT_EQ(gView.clientWidth, 800);
    Send(WM_SIZE, 0, 1024, 768);

    Key(WM_KEYDOWN, VK_LEFT);
    EXPECT_EQ(gKeyTable.IsDown(VK_LEFT), 1);
    Key(WM_KEYDOWN, 'P');
    EXPECT_FALSE(gGameState.spaceMode);
    Key(WM_KEYUP, VK_LEFT);
    EXPECT_EQ(gKeyTable.IsDown(VK_LEFT), 0);

    Send(WM_MOUSEMOVE, 0, 315, 418);
    EXPECT_EQ(gView.mouseX, 315);
    // mouseX still follows the cursor while nothing is hovered; the same move after the menu hides
    // finds the block.
    EXPECT_EQ(gGameState.hovered, nullptr);

    gMenu.visible = false;
    Send(WM_MOUSEMOVE, 0, 315, 418);
    EXPECT_EQ(gGameState.hovered, block);
}

TEST_F(WindowProcTest, GameKeys)
{
    // State carries over from row to row: P, O and G flip space mode, anchoring and lighting
    // (lighting starts on), Tab steps the buffer view 0, 1, 2 and back to 0, H, J and Y raise the
    // red, green and blue clear values by 0.01, N, M and U lower them, and Z changes none of
    // these.
    const struct {
        WPARAM key;
        int spaceMode, anchorAll, lightingOn, bufferView;
        float red, green, blue;
    } presses[] = {
        // Each row: the state after the press.
        {'P', 1, 0, 1, 0, 0.0f, 0.0f, 0.0f},
        {'O', 1, 1, 1, 0, 0.0f, 0.0f, 0.0f},
        {'G', 1, 1, 0, 0, 0.0f, 0.0f, 0.0f},
        {VK_TAB, 1, 1, 0, 1, 0.0f, 0.0f, 0.0f},
        {VK_TAB, 1, 1, 0, 2, 0.0f, 0.0f, 0.0f},
        {VK_TAB, 1, 1, 0, 0, 0.0f, 0.0f, 0.0f},
        {'H', 1, 1, 0, 0, 0.01f, 0.0f, 0.0f},
        {'J', 1, 1, 0, 0, 0.01f, 0.01f, 0.0f},
        {'Y', 1, 1, 0, 0, 0.01f, 0.01f, 0.01f},
        {'N', 1, 1, 0, 0, 0.0f, 0.01f, 0.01f},
        {'N', 1, 1, 0, 0, -0.01f, 0.01f, 0.01f},
        {'M', 1, 1, 0, 0, -0.01f, 0.0f, 0.01f},
        {'U', 1, 1, 0, 0, -0.01f, 0.0f, 0.0f},
        {'Z', 1, 1, 0, 0, -0.01f, 0.0f, 0.0f},
        {'P', 0, 1, 0, 0, -0.01f, 0.0f, 0.0f},
        {'G', 0, 1, 1, 0, -0.01f, 0.0f, 0.0f},
    };
    for (const auto& press : presses) {
        SCOPED_TRACE(testing::Message() << "press " << (&press - presses));
        // Both press and release return 0, and checking after the release shows the release undoes
        // nothing.
        EXPECT_EQ(Key(WM_KEYDOWN, press.key), 0);
        EXPECT_EQ(Key(WM_KEYUP, press.key), 0);
        EXPECT_EQ(gGameState.spaceMode, press.spaceMode == 1);
        EXPECT_EQ(gGameState.anchorAll, press.anchorAll == 1);
        EXPECT_EQ(gView.lightingOn, press.lightingOn == 1);
        EXPECT_EQ(gRenderer.controls.bufferViewMode, press.bufferView);
        EXPECT_NEAR(gRenderer.controls.surfaceClear[0], press.red, 1e-6f);
        EXPECT_NEAR(gRenderer.controls.surfaceClear[1], press.green, 1e-6f);
        EXPECT_NEAR(gRenderer.controls.surfaceClear[2], press.blue, 1e-6f);
    }
}

TEST_F(WindowProcTest, SceneEditorKeys)
{
    gGameState.editorMode = true;
    // A sprite of picture 5 at (100, 200) under layer root 2, selected so the editor keys act on
    // it.
    Node* sprite = scenetest::Add(*gGameState.layerRoots[2], 5, 100, 200);
    sprite->selected = true;
    const Sprite& s = sprite->sprite;
    // The newest sprite hung under the selected one, by its picture; 0 when none.
    const auto newest = [sprite] {
        return sprite->children.empty() ? 0.0f : static_cast<float>(sprite->children.back()->sprite.ref.spriteIndex);
    };
    // Each row reads the value after its press: + and − step scale _11 by one from 10, R and L the
    // angle by 0.1, W, S, A and D move it 10 on y and x and back, and K starts it animating.
    // Digits 1 to 9 hang a child of that picture number, and Z, X, C, V and B hang one of 10 to
    // 14.
    const struct {
        WPARAM key;
        std::function<float()> read;
        float expected;
    } presses[] = {
        {VK_ADD, [&s] { return s.scale._11; }, 11},
        {VK_SUBTRACT, [&s] { return s.scale._11; }, 10},
        {'R', [&s] { return s.angle; }, 0.1f},
        {'L', [&s] { return s.angle; }, 0},
        {'W', [&s] { return s.world._42; }, 190},
        {'S', [&s] { return s.world._42; }, 200},
        {'A', [&s] { return s.world._41; }, 90},
        {'D', [&s] { return s.world._41; }, 100},
        {'I', [&s] { return s.home._41; }, 100},
        {'K', [&s] { return s.animating ? 1.0f : 0.0f; }, 1},
        {'Q', [] { return static_cast<float>(gGameState.selectedLayer); }, 1},
        {'1', newest, 1}, {'5', newest, 5}, {'9', newest, 9},
        {'Z', newest, 10}, {'X', newest, 11}, {'C', newest, 12}, {'V', newest, 13}, {'B', newest, 14},
    };
    for (const auto& press : presses) {
        EXPECT_EQ(Key(WM_KEYDOWN, press.key), 0);
        // The tolerance covers float steps such as 0.1 that are not exact in binary.
        EXPECT_NEAR(press.read(), press.expected, 1e-5f) << "key " << press.key;
        // Each new sprite starts selected; the next one goes under this sprite again.
        if (!sprite->children.empty())
            sprite->children.back()->selected = false;
    }
}

TEST_F(WindowProcTest, FunctionKeysLoadOrWriteTheScenesInEveryMode)
{
    UseOwnFolders();
    scenetest::Add(*gGameState.layerRoots[3], 4, 100, 200);
    // Every key from F3 to F12 returns 0 and leaves SceneState<n>.pzl in runDirectory's
    // assets/blockstates, while layer root 3 holds a sprite of picture 4.
    for (WPARAM key = VK_F3; key <= VK_F12; ++key)
        EXPECT_EQ(Key(WM_KEYDOWN, key), 0);
    for (int scene = 3; scene <= 12; ++scene)
        EXPECT_TRUE(std::filesystem::exists(runDirectory / "assets" / "blockstates" /
                                            ("SceneState" + std::to_string(scene) + ".pzl")))
            << scene;

    // After the layer is emptied, F5 brings back exactly one sprite, picture 4.
    gGameState.layerRoots[3]->children.clear();
    Key(WM_KEYDOWN, VK_F5);
    ASSERT_EQ(gGameState.layerRoots[3]->children.size(), 1u);
    EXPECT_EQ(gGameState.layerRoots[3]->children[0]->sprite.ref.spriteIndex, 4);
}

TEST_F(WindowProcTest, SpaceAndDeleteWorkOnTheHoveredBlockInTheSandbox)
{
    gGameState.sandbox = true;
    // Two red blocks welded into one structure, plus a lone block 100 to the right of the row's
    // start.
    const std::vector<Block*> row = WeldedRow(300.0f, 400.0f, 2, BlockColour::kRed);
    Block* near = NewBlock(400.0f, 400.0f);
    Send(WM_MOUSEMOVE, 0, 315, 418);
    // Space acts on the hovered block and turns the row's first block green. Delete then removes
    // that whole structure and clears hover, so only the lone block's structure is left.
    Key(WM_KEYDOWN, VK_SPACE);
    EXPECT_EQ(row[0]->GetColour(), BlockColour::kGreen);
    Key(WM_KEYDOWN, VK_DELETE);
    ASSERT_EQ(gGameState.structures.size(), 1u);
    EXPECT_EQ(gGameState.hovered, nullptr);
    // The next move finds the nearest block left.
    Send(WM_MOUSEMOVE, 0, 316, 418);
    EXPECT_EQ(gGameState.hovered, near);
}

TEST_F(WindowProcTest, AWheelNotchEitherWayIsAMiddleClick)
{
    gGameState.sandbox = true;
    Block* block = NewBlock(300.0f, 400.0f);
    Send(WM_MOUSEMOVE, 0, 315, 418);
    // Each wheel notch, up or down, and each middle release step the hovered block from normal to
    // stone to ghost and back to normal; a middle press changes nothing.
    const struct {
        UINT message;
        int delta;
        int kind;
    } steps[] = {
        {WM_MOUSEWHEEL, 120, BlockKind::kStone},
        {WM_MOUSEWHEEL, -120, BlockKind::kGhost},
        {WM_MBUTTONUP, 0, BlockKind::kNormal},
        {WM_MBUTTONDOWN, 0, BlockKind::kNormal},
    };
    for (const auto& step : steps) {
        // The wheel delta goes in wParam's high word as a 16-bit value, so −120 is sent as 0xFF88
        // shifted left by 16.
        EXPECT_EQ(Send(step.message, static_cast<WPARAM>(static_cast<uint16_t>(step.delta)) << 16, 315, 418), 0);
        EXPECT_EQ(block->kind, step.kind) << step.message;
    }
}

TEST_F(WindowProcTest, ClosingTheWindowEndsTheLoopWithOrWithoutAMenu)
{
    // Both close messages return 0 and clear gRunning whether or not a menu is shown; a paint
    // message leaves it set.
    for (const bool menu : {false, true}) {
        gMenu.visible = menu;
        for (const UINT message : {WM_CLOSE, WM_DESTROY}) {
            gRunning = true;
            EXPECT_EQ(Send(message, 0, 0, 0), 0);
            EXPECT_FALSE(gRunning) << "menu " << menu << ", message " << message;
        }
    }
    gMenu.visible = false;
    gRunning = true;
    EXPECT_EQ(Send(WM_PAINT, 0, 0, 0), 0);
    EXPECT_TRUE(gRunning);
}

}  // namespace
