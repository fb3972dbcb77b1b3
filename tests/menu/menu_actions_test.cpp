// The menu's buttons and keys through the window procedure. Actions that close, reopen or
// replace the menu run here under the address sanitizer too (see README).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "menu/button_tables.h"
#include "platform/paths.h"
#include "tests/menu/menu_fixture.h"
#include "tests/support/sound_match.h"
#include "world/bound_point.h"

using testmenu::MenuTest;

namespace {

TEST_F(MenuTest, AReleaseOnAButtonTriggersItEdgesIncluded)
{
    // "Start New Game" is 256 x 85 at (384, 200).
    const struct {
        int x, y;
        bool triggers;
    } releases[] = {
        {384, 200, true}, {640, 285, true},  {512, 242, true},  {641, 285, false},
        {640, 286, false}, {383, 242, false}, {512, 199, false}, {-1, 242, false},
    };
    // The button spans x 384 to 640 and y 200 to 285 with both far edges included, because 384 +
    // 256 = 640 and 200 + 85 = 285; one pixel past either edge, or x −1, misses. WM_LBUTTONUP
    // returns 1 only when a button fired.
    for (const auto& release : releases) {
        SCOPED_TRACE(testing::Message() << release.x << ", " << release.y);
        // Because a triggering release closes the menu, it is reset and reopened for every case.
        ResetMenu();
        gMenu.Open(Menu::kMainMenu);
        // No move first: the release is tested against the buttons, not the hover flags.
        EXPECT_EQ(Send(WM_LBUTTONUP, release.x, release.y), release.triggers ? 1 : 0);
        EXPECT_EQ(gMenu.type, release.triggers ? Menu::kNone : Menu::kMainMenu);
    }
}

TEST_F(MenuTest, APressAloneDoesNothingAndMovesOnlyHover)
{
    gMenu.Open(Menu::kMainMenu);
    // A press returns 0, leaves the menu type alone and neither adds nor drops buttons.
    EXPECT_EQ(Send(WM_LBUTTONDOWN, 512, 242), 0);
    EXPECT_EQ(gMenu.type, Menu::kMainMenu);
    EXPECT_EQ(gMenu.buttons.size(), std::size(ButtonTables::kMainMenuRows));

    // Hover follows the cursor alone: 100 units lower sits over Start Sandbox Mode and no longer
    // over Start New Game, and a spot off every button clears all hover flags.
    Send(WM_MOUSEMOVE, 512, 342);
    EXPECT_FALSE(ButtonNamed("Start New Game")->hovered);
    EXPECT_TRUE(ButtonNamed("Start Sandbox Mode")->hovered);
    Send(WM_MOUSEMOVE, 100, 100);
    for (const Menu::Button& button : gMenu.buttons)
        EXPECT_FALSE(button.hovered) << button.text;
}

TEST_F(MenuTest, AResizedWindowStillHitsTheButtonUnderTheCursor)
{
    gMenu.Open(Menu::kMainMenu);
    // The client area doubled; the back buffer stays 1024 x 768.
    Send(WM_SIZE, 2048, 1536);
    // Client coordinates are halved into screen units, so (1282, 572) lands one unit past the
    // button's corner and misses, while (1280, 570) is the corner itself.
    EXPECT_EQ(Send(WM_LBUTTONUP, 1282, 572), 0) << "(641, 286) in screen units";
    EXPECT_EQ(Send(WM_LBUTTONUP, 1280, 570), 1) << "(640, 285) in screen units";
    EXPECT_EQ(gMenu.type, Menu::kNone);
}

TEST_F(MenuTest, LeavingTheMainMenuStartsTheGameOnce)
{
    // Esc, F2 and the Start New Game button are each expected to leave the main menu the same way.
    const struct {
        const char* name;
        std::function<void()> leave;
    } ways[] = {
        {"Esc", [] { Press(VK_ESCAPE); }},
        {"F2", [] { Press(VK_F2); }},
        {"Start New Game", [] { ClickButton("Start New Game"); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // The restart log and the tutorial index are reset so each way is seen starting the game
        // exactly once.
        gSoundManager.restarts.clear();
        gGameState.tutorialIndex = -1;
        gMenu.Open(Menu::kMainMenu);
        way.leave();
        // The game starts: its tutorial and the game music from the start.
        EXPECT_EQ(gGameState.tutorialIndex, 0);
        EXPECT_EQ(Restarts(testplay::kAmbient), 1);
        EXPECT_TRUE(gMenu.closing);
        EXPECT_EQ(gMenu.type, Menu::kNone);

        // A second Esc during the fade-out only starts the fade-out again.
        gGameState.tutorialIndex = 3;
        RunMenu(0.1);
        Press(VK_ESCAPE);
        EXPECT_EQ(gGameState.tutorialIndex, 3);
        EXPECT_EQ(Restarts(testplay::kAmbient), 1);
        // The fade is checked from its restart: one Update gives alpha 0.75, and 0.2 more seconds
        // hides the menu.
        gMenu.Update();
        EXPECT_FLOAT_EQ(gMenu.alpha, 0.75f);
        RunMenu(0.2);
        EXPECT_FALSE(gMenu.visible);
    }
}

// The real sound manager on its recording device, which mixes each frame's delta of sound
// on the game's clock: the music plays exactly as far as the frames run.
class MenuMusicTest : public MenuTest {
protected:
    // The sound file variable is set only around Init, so the manager records to a temp file named
    // by process id, and is unset for the rest of the run. The ambient loop is then opened from
    // the build's assets, and a negative handle fails the setup.
    void SetUp() override
    {
        MenuTest::SetUp();
        const char* build = std::getenv("SKYMENDER_BUILD_DIR");
        ASSERT_NE(build, nullptr) << "SKYMENDER_BUILD_DIR is not set";
        wavePath = ::testing::TempDir() + "menu_music_" + std::to_string(getpid()) + ".wav";
        setenv("SKYMENDER_SOUND_FILE", wavePath.c_str(), 1);
        const bool started = gSoundManager.Init();
        unsetenv("SKYMENDER_SOUND_FILE");
        ASSERT_TRUE(started);
        const std::string ambient = std::string(build) + "/assets/sounds/PSM_Ambient_v1.ogg";
        gGameState.ambientLoop = gSoundManager.OpenLoop(ambient.c_str());
        ASSERT_GE(gGameState.ambientLoop, 0);
    }
    // The sound manager is released before its recording file is removed.
    void TearDown() override
    {
        gSoundManager.Release();
        std::filesystem::remove(wavePath);
        MenuTest::TearDown();
    }

    std::string wavePath;
};

TEST_F(MenuMusicTest, MusicRunningUnderTheMainMenuStartsFromItsBeginningWithTheGame)
{
    const SoundManager::StreamInfo& stream = *gSoundManager.streams.at(static_cast<unsigned>(gGameState.ambientLoop));
    const VorbisReader& music = stream.file;
    // A stream started from its first sample has eight buffers of 32768 bytes of 16-bit
    // samples decoded and queued.
    const long long startedAt = 8 * 32768 / (2 * music.Info()->channels);
    // The decoded music must be longer than four times startedAt, so the file holds more than the
    // eight buffers a fresh start queues.
    ASSERT_GT(static_cast<long long>(testwave::DecodeOgg(HostPath(stream.path)).Frames()), 4 * startedAt);
    const struct {
        const char* name;
        std::function<void()> leave;
    } ways[] = {
        {"Start New Game", [] { ClickButton("Start New Game"); }},
        {"Esc", [] { Press(VK_ESCAPE); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Each way begins with the music restarted from its start and the main menu open.
        gSoundManager.Restart(gGameState.ambientLoop, true);
        gMenu.Open(Menu::kMainMenu);
        // Two seconds under the menu: more than a buffer played and decoded anew.
        for (int frame = 0; frame < 120; ++frame) {
            testworld::AdvanceFrame(1.0 / 60.0);
            gSoundManager.Update();
        }
        // After two seconds the decoder is past the first eight buffers, so seeing startedAt again
        // after leaving shows that the stream was started over.
        ASSERT_GT(music.Tell(), startedAt);

        way.leave();
        // Leaving restarts the music: the decoder sits at eight queued buffers, and the OpenAL
        // source, named by the loop handle, plays from sample offset 0.
        EXPECT_EQ(music.Tell(), startedAt);
        ALint offset = -1, state = 0;
        alGetSourcei(static_cast<ALuint>(gGameState.ambientLoop), AL_SAMPLE_OFFSET, &offset);
        alGetSourcei(static_cast<ALuint>(gGameState.ambientLoop), AL_SOURCE_STATE, &state);
        EXPECT_EQ(offset, 0);
        EXPECT_EQ(state, AL_PLAYING);
    }
}

TEST_F(MenuTest, EscAndF2OpenTheMenusOfTheMode)
{
    const struct {
        bool sandbox;
        WPARAM key;
        int type;
    } cases[] = {
        {false, VK_ESCAPE, Menu::kGamePause},
        {true, VK_ESCAPE, Menu::kSandboxPause},
        {false, VK_F2, Menu::kBlockMenu},
        {true, VK_F2, Menu::kBlockMenu},
    };
    for (const auto& c : cases) {
        // Esc opens the pause menu of the current mode and F2 the block menu in either mode;
        // pressing the same key again starts closing it.
        ResetMenu();
        gGameState.sandbox = c.sandbox;
        EXPECT_EQ(Press(c.key), 0);
        EXPECT_TRUE(gMenu.visible);
        EXPECT_EQ(gMenu.type, c.type) << "sandbox " << c.sandbox << ", key " << c.key;
        // The same key closes it again.
        Press(c.key);
        EXPECT_TRUE(gMenu.closing);
        EXPECT_EQ(gMenu.type, Menu::kNone);
    }
}

TEST_F(MenuTest, UnderAMenuOnlyTabAndGAmongTheGameKeysWork)
{
    Block* block = NewBlock(300.0f, 400.0f);
    gGameState.editorMode = true;
    gMenu.Open(Menu::kGamePause);
    HoverOver(block);
    // Hovered is also set directly, since hover is not updated while a menu is shown.
    gGameState.hovered = block;
    const uint32_t colour = block->colour;
    // Each key returns 0; none flips space mode or anchoring, recolours or deletes the block,
    // tints the clear colour or changes the menu.
    for (const WPARAM key : {WPARAM('P'), WPARAM('O'), WPARAM(VK_SPACE), WPARAM(VK_DELETE), WPARAM('H'), WPARAM(VK_F3)})
        EXPECT_EQ(Press(key), 0) << key;
    EXPECT_FALSE(gGameState.spaceMode);
    EXPECT_FALSE(gGameState.anchorAll);
    EXPECT_EQ(block->colour, colour);
    EXPECT_EQ(gGameState.structures.size(), 1u);
    EXPECT_EQ(gRenderer.controls.surfaceClear[0], 0.0f);
    EXPECT_EQ(gMenu.type, Menu::kGamePause);

    // Tab and G still work under the menu: the buffer view steps to 1 and lighting turns off.
    Press(VK_TAB);
    EXPECT_EQ(gRenderer.controls.bufferViewMode, 1);
    Press('G');
    EXPECT_FALSE(gView.lightingOn);
}

TEST_F(MenuTest, ExitEndsTheLoopAfterThisPass)
{
    gMenu.Open(Menu::kGamePause);
    // Exit counts as a triggered button and clears gRunning, so the loop ends after the current
    // pass.
    EXPECT_EQ(ClickButton("Exit"), 1);
    EXPECT_FALSE(gRunning);
}

TEST_F(MenuTest, SaveWritesTheMapOfTheModeAndSaysSoOnlyWhenItDid)
{
    UseOwnFolders();
    NewBlock(300.0f, 400.0f);
    // In the sandbox both save buttons write Sandbox.pzl, and outside it Save Blocks writes
    // GameState.pzl. Each save prints exactly one success line naming its file and leaves the menu
    // open.
    const struct {
        bool sandbox;
        int menu;
        const char* button;
        const char* file;
    } cases[] = {
        {true, Menu::kSandboxPause, "Save Sandbox", "Sandbox.pzl"},
        {true, Menu::kBlockMenu, "Save Blocks", "Sandbox.pzl"},
        {false, Menu::kBlockMenu, "Save Blocks", "GameState.pzl"},
    };
    const std::filesystem::path folder = runDirectory / "assets" / "blockstates";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // The file is removed first, so finding it afterwards shows that this click wrote it.
        std::filesystem::remove(folder / c.file);
        gLog.screenLines.clear();
        gGameState.sandbox = c.sandbox;
        gMenu.Open(c.menu);
        EXPECT_EQ(ClickButton(c.button), 1);
        EXPECT_TRUE(std::filesystem::exists(folder / c.file));
        EXPECT_EQ(ScreenCount(std::string("Dumped Block Configuration to \"") + c.file + "\""), 1);
        EXPECT_EQ(gMenu.type, c.menu) << "the menu stays open";
    }

    // Nowhere to write: no success line, and the failure is on screen.
    std::filesystem::remove_all(folder);
    gLog.screenLines.clear();
    gMenu.Open(Menu::kBlockMenu);
    ClickButton("Save Blocks");
    EXPECT_EQ(ScreenCount("Dumped Block Configuration"), 0);
    EXPECT_EQ(ScreenCount("Could not save gamestate file"), 1);
}

TEST_F(MenuTest, ReloadPutsTheSavedMapBackAndClosesTheMenu)
{
    UseOwnFolders();
    WriteMap("GameState.pzl", testplay::kOneBlockMap);
    const struct {
        bool sandbox;
        int menu;
        const char* button;
        size_t structures;  // no Sandbox.pzl: the sandbox starts empty
    } cases[] = {
        {false, Menu::kGamePause, "Restart Level", 1},
        {true, Menu::kSandboxPause, "Reload Sandbox", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Two extra blocks are added each time, so the reload must replace them: the level comes
        // back with one structure and the sandbox comes back empty, with victory cleared.
        NewBlock(300.0f, 400.0f);
        NewBlock(400.0f, 400.0f);
        gGameState.sandbox = c.sandbox;
        gGameState.victory = true;
        gMenu.Open(c.menu);
        EXPECT_EQ(ClickButton(c.button), 1);
        EXPECT_EQ(gGameState.structures.size(), c.structures);
        EXPECT_FALSE(gGameState.victory);
        EXPECT_TRUE(gMenu.closing);
        EXPECT_EQ(gMenu.type, Menu::kNone);
    }
}

TEST_F(MenuTest, SandboxMenuOpensTheBlockMenu)
{
    gGameState.sandbox = true;
    gMenu.Open(Menu::kSandboxPause);
    ClickButton("Sandbox Menu");
    EXPECT_EQ(gMenu.type, Menu::kBlockMenu);
    EXPECT_EQ(gMenu.buttons.size(), std::size(ButtonTables::kBlockMenuRows)) << "no editor switch in the sandbox";
    EXPECT_TRUE(gMenu.opening);
}

TEST_F(MenuTest, StartSandboxShowsTheWelcomeMessageAndOkClosesIt)
{
    UseOwnFolders();
    // Start Sandbox Mode works from the main and the pause menu alike. It switches to the sandbox
    // and shows a one-button message box that pauses physics until Ok closes it.
    for (const int from : {Menu::kMainMenu, Menu::kGamePause}) {
        SCOPED_TRACE(from);
        gGameState.sandbox = false;
        gMenu.Open(from);
        EXPECT_EQ(ClickButton("Start Sandbox Mode"), 1);
        EXPECT_TRUE(gGameState.sandbox);
        EXPECT_EQ(gMenu.type, Menu::kMessageBox);
        ASSERT_EQ(gMenu.buttons.size(), 1u);
        EXPECT_EQ(gMenu.buttons[0].text, "Ok");
        EXPECT_TRUE(gMenu.pausePhysics);

        EXPECT_EQ(ClickButton("Ok"), 1);
        EXPECT_TRUE(gMenu.closing);
        EXPECT_FALSE(gMenu.pausePhysics);
        // The close fade is run out so the next pass opens a fresh menu.
        RunMenu(0.2);
    }
}

TEST_F(MenuTest, StartGameModeLeavesTheSandboxForTheLevel)
{
    UseOwnFolders();
    WriteMap("GameState.pzl", testplay::kOneBlockMap);
    gGameState.sandbox = true;
    gMenu.Open(Menu::kSandboxPause);
    // Start Game Mode leaves the sandbox, loads the one-block GameState.pzl and closes the menu.
    EXPECT_EQ(ClickButton("Start Game Mode"), 1);
    EXPECT_FALSE(gGameState.sandbox);
    EXPECT_EQ(gGameState.structures.size(), 1u);
    EXPECT_EQ(gMenu.type, Menu::kNone);
    EXPECT_TRUE(gMenu.closing);
}

TEST_F(MenuTest, ShapeButtonsAddTheirBlockAtTheViewsCornerAndKeepTheMenuOpen)
{
    const struct {
        const char* button;
        std::vector<BoundPoint> outline;  // block-local pixels, from the top-left corner
    } shapes[] = {
        {"Small Block", {{0, 0}, {30, 0}, {30, 36}, {0, 36}}},
        {"Medium Block", {{0, 0}, {60, 0}, {60, 36}, {0, 36}}},
        {"Wide Block", {{0, 0}, {120, 0}, {120, 36}, {0, 36}}},
        {"Wide Up Left", {{60, 0}, {90, 0}, {90, 36}, {0, 36}}},
        {"Wide Up Right", {{0, 0}, {30, 0}, {90, 36}, {0, 36}}},
        {"Wide Down Left", {{0, 0}, {90, 0}, {90, 36}, {60, 36}}},
        {"Wide Down Right", {{0, 0}, {90, 0}, {30, 36}, {0, 36}}},
        {"Small Up Left", {{30, 0}, {60, 0}, {60, 36}, {0, 36}}},
        {"Small Up Right", {{0, 0}, {30, 0}, {60, 36}, {0, 36}}},
        {"Small Down Left", {{0, 0}, {60, 0}, {60, 36}, {30, 36}}},
        {"Small Down Right", {{0, 0}, {60, 0}, {30, 36}, {0, 36}}},
    };
    // Each shape is clicked three times at one camera position. Every new block is expected at
    // cameraX + 20, y 20, with its outline points in the listed order, and the menu stays open.
    // The first shape's camera is at 500, and 11 shapes × 3 clicks make 33 structures.
    gMenu.Open(Menu::kBlockMenu);
    // The view moves on for each shape: new blocks do not heap up at one spot.
    float cameraX = 300.0f;
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.button);
        gView.cameraX = cameraX += 200.0f;
        for (int click = 1; click <= 3; ++click) {
            EXPECT_EQ(ClickButton(shape.button), 1);
            const Block* block = gGameState.structures.back()->blocks.front();
            EXPECT_EQ(block->GetWorldX(), cameraX + 20.0f);
            EXPECT_EQ(block->GetWorldY(), 20.0f);
            ASSERT_EQ(block->outline.size(), shape.outline.size());
            for (size_t i = 0; i < shape.outline.size(); ++i) {
                EXPECT_EQ(block->outline[i].x, shape.outline[i].x) << i;
                EXPECT_EQ(block->outline[i].y, shape.outline[i].y) << i;
            }
        }
        EXPECT_EQ(gMenu.type, Menu::kBlockMenu);
    }
    EXPECT_EQ(gGameState.structures.size(), 33u);
}

TEST_F(MenuTest, TheEditorSwitchTurnsTheLevelEditorOnAndOff)
{
    const struct {
        const char* button;
        bool editor;
        int cameraMode;
    } switches[] = {
        {"Activate Level Editor Mode", true, Camera::kFreeScroll},
        {"Deactivate Level Editor Mode", false, Camera::kFollow},
    };
    // F2 opens the block menu, which outside the sandbox carries the editor switch. Turning the
    // editor on sets free scrolling, turning it off sets the follow camera, and each click closes
    // the menu; RunMenu finishes the fade so the next F2 opens it again.
    for (const auto& flip : switches) {
        Press(VK_F2);
        EXPECT_EQ(ClickButton(flip.button), 1);
        EXPECT_EQ(gGameState.editorMode, flip.editor);
        EXPECT_EQ(gCamera.mode, flip.cameraMode);
        EXPECT_TRUE(gMenu.closing);
        RunMenu(0.2);
        EXPECT_FALSE(gMenu.visible);
    }
}

}  // namespace
