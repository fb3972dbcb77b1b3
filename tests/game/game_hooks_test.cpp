/*
 * Drives the game-state hooks: starting a game, level or sandbox, game over, victory, menu opening
 * and closing, space mode, and the attach and detach sounds. Each test checks what a hook leaves
 * in the sound manager, the world's gravity, the camera, the drag state and the loaded map.
 * Arrange sets the four situation flags and fills each sound's fade with the kSame sentinel, so
 * ExpectSound can tell a value a hook set from one it never touched. Most tests are tables looped
 * under SCOPED_TRACE. Map tests write their own map files first, and loops call ResetState between
 * runs.
 */
#include <box2d/b2_contact.h>
#include <box2d/b2_world.h>

#include <functional>

#include "app/view.h"
#include "platform/random.h"
#include "tests/support/gameplay_fixture.h"

using testplay::GameplayTest;

namespace {

// What one sound's source was given: a gain, a fade (target and rate) and the number of
// starts. kSame marks a value left as it was.
constexpr float kSame = -7.0f;
struct Sound {
    float gain = kSame;
    float target = kSame;
    float rate = kSame;
    int restarts = 0;
};

// Filled positionally in the tables: {true} is the sandbox alone, and {false, false, true} is
// space mode alone.
struct Situation {
    bool sandbox = false;
    bool gameOver = false;
    bool spaceMode = false;
    bool victory = false;
};

class GameHooksTest : public GameplayTest {
protected:
    static void Arrange(const Situation& situation)
    {
        gGameState.sandbox = situation.sandbox;
        gGameState.gameOver = situation.gameOver;
        gGameState.spaceMode = situation.spaceMode;
        gGameState.victory = situation.victory;
        gSoundManager.restarts.clear();
        gSoundManager.fades.clear();
        // Every id from kAmbient to kVictorySound gets the sentinel in all three values, so an
        // expected kSame means the hook left that value alone.
        for (int id = testplay::kAmbient; id <= testplay::kVictorySound; ++id)
            gSoundManager.fades[id] = SoundManager::Fade{kSame, kSame, kSame};
    }

    // A default Sound expects the fade untouched and no restart. {1, kSame, kSame, 1} expects gain
    // 1, no fade, and one start.
    static void ExpectSound(int id, const Sound& expected)
    {
        SCOPED_TRACE(testing::Message() << "sound " << id);
        const SoundManager::Fade& fade = gSoundManager.fades[id];
        EXPECT_EQ(fade.gain, expected.gain);
        EXPECT_EQ(fade.target, expected.target);
        EXPECT_EQ(fade.rate, expected.rate);
        EXPECT_EQ(Restarts(id), expected.restarts);
    }

    static float GravityY() { return gPhysics.world->GetGravity().y; }
};

TEST_F(GameHooksTest, MusicAndEffectsByHook)
{
    const struct {
        const char* hook;
        Situation situation;
        std::function<void()> run;
        // Sounds are positional. {0} sets gain 0 with no fade, {kSame, 0, -5} fades from the
        // current gain to 0 at rate -5, and a fourth value counts starts. For "space mode on", the
        // ambient fades out at -0.5 while the toy starts at gain 0 and fades up to 1 at 0.5.
        Sound ambient, toy, sandbox, gameOver, victory;
    } cases[] = {
        {"start game", {}, [] { gGameState.StartGame(); }, {1, kSame, kSame, 1}, {}, {}, {}, {}},
        {"start level, game mode", {}, [] { gGameState.StartLevel(); },
         {1, kSame, kSame, 1}, {}, {0}, {0}, {}},
        {"start level, sandbox", {true}, [] { gGameState.StartLevel(); }, {0}, {}, {1}, {0}, {}},
        {"start level ending space mode", {false, false, true}, [] { gGameState.StartLevel(); },
         {0, 1, 0.5f, 2}, {kSame, 0, -0.5f}, {0}, {0}, {}},
        {"start level ending space mode in the sandbox", {true, false, true}, [] { gGameState.StartLevel(); },
         {0}, {kSame, 0, -0.5f}, {1}, {0}, {}},
        {"start sandbox, already on", {true}, [] { gGameState.StartSandbox(); },
         {}, {}, {kSame, kSame, kSame, 1}, {}, {}},
        {"game over", {}, [] { gGameState.GameOver(); }, {kSame, 0, -5}, {}, {}, {1, kSame, kSame, 1}, {}},
        {"game over after a victory", {false, false, false, true}, [] { gGameState.GameOver(); },
         {}, {}, {}, {}, {}},
        {"game over in the sandbox", {true}, [] { gGameState.GameOver(); }, {}, {}, {}, {}, {}},
        {"victory", {}, [] { gGameState.Victory(); }, {kSame, 0, -5}, {}, {}, {}, {kSame, kSame, kSame, 1}},
        {"menu opens", {}, [] { gGameState.OnMenuOpen(); }, {0.4f}, {}, {0}, {}, {}},
        {"menu opens in game over", {false, true}, [] { gGameState.OnMenuOpen(); }, {}, {}, {}, {}, {}},
        {"menu opens in space mode", {false, false, true}, [] { gGameState.OnMenuOpen(); }, {}, {}, {}, {}, {}},
        {"menu opens in the sandbox", {true}, [] { gGameState.OnMenuOpen(); }, {}, {}, {}, {}, {}},
        {"menu closes", {}, [] { gGameState.OnMenuClose(); }, {1}, {}, {0}, {}, {}},
        {"menu closes in game over", {false, true}, [] { gGameState.OnMenuClose(); }, {}, {}, {}, {}, {}},
        {"menu closes in space mode", {false, false, true}, [] { gGameState.OnMenuClose(); },
         {}, {}, {}, {}, {}},
        {"menu closes in the sandbox", {true}, [] { gGameState.OnMenuClose(); }, {0}, {}, {1}, {0}, {}},
        {"menu closes in the sandbox in game over", {true, true}, [] { gGameState.OnMenuClose(); },
         {0}, {}, {1}, {0}, {}},
        {"space mode on", {}, [] { gGameState.ToggleSpaceMode(); },
         {kSame, 0, -0.5f}, {0, 1, 0.5f, 1}, {}, {}, {}},
        {"space mode off", {false, false, true}, [] { gGameState.ToggleSpaceMode(); },
         {0, 1, 0.5f, 1}, {kSame, 0, -0.5f}, {}, {}, {}},
        {"space mode off in the sandbox", {true, false, true}, [] { gGameState.ToggleSpaceMode(); },
         {}, {kSame, 0, -0.5f}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hook);
        // Arrange runs before each hook, so one case's fades and restarts do not carry into the
        // next.
        Arrange(c.situation);
        c.run();
        ExpectSound(testplay::kAmbient, c.ambient);
        ExpectSound(testplay::kToy, c.toy);
        ExpectSound(testplay::kSandboxMusic, c.sandbox);
        ExpectSound(testplay::kGameOverSound, c.gameOver);
        ExpectSound(testplay::kVictorySound, c.victory);
    }
}

// Space mode's gravity, through the game's toggle and the level's start, and through the
// world's own two settings: 0.5 down, or 0.01 up.
TEST_F(GameHooksTest, SpaceModeSwitchesTheGravity)
{
    // The steps run in order on one world, so each row's gravity follows from the rows above it.
    // StartLevel turns space mode off, and the world's own setters change gravity without touching
    // the flag.
    const struct {
        const char* step;
        void (*act)();
        bool spaceMode;
        float gravityY;
    } steps[] = {
        {"at the start", [] {}, false, 0.5f},
        {"space mode on", [] { gGameState.ToggleSpaceMode(); }, true, -0.01f},
        {"the level starts", [] { gGameState.StartLevel(); }, false, 0.5f},
        {"the world's gravity up", [] { gPhysics.SetGravityUp(); }, false, -0.01f},
        {"the world's gravity down", [] { gPhysics.SetGravityDown(); }, false, 0.5f},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(gGameState.spaceMode, s.spaceMode) << s.step;
        EXPECT_EQ(gPhysics.world->GetGravity(), b2Vec2(0.0f, s.gravityY)) << s.step;
    }
}

TEST_F(GameHooksTest, AttachAndDetachPlayOneOfThreeAtRandom)
{
    for (int seed = 1; seed <= 6; ++seed) {
        SeedRand(seed);
        // Two draws predict the hooks' choices. Reseeding makes PlayAttachSound take the first
        // draw and PlayDetachSound the second, in that call order.
        const int attach = Rand() % 3;
        const int detach = Rand() % 3;
        SeedRand(seed);
        gSoundManager.restarts.clear();
        gGameState.PlayAttachSound();
        gGameState.PlayDetachSound();
        EXPECT_EQ(Restarts(testplay::kAttach0 + attach), 1);
        EXPECT_EQ(Restarts(testplay::kDetach0 + detach), 1);
        // Exactly two starts across the six ids from kAttach0 means no other attach or detach
        // sound played.
        EXPECT_EQ(RestartsOf(testplay::kAttach0, 6), 2);
    }
}

TEST_F(GameHooksTest, StartLevelPutsTheViewHomeAndStartsTheCutScene)
{
    // A leftover tutorial window and non-zero camera values show what StartLevel clears.
    gMenu.windows.push_back(Menu::TutorialWindow{1, 2, 256, 256, 0, 0.5f, 1.0f, "old"});
    gView.cameraX = 500.0f;
    gCamera.followX = 900.0f;
    gCamera.velocityY = 3.0f;
    gCamera.SetMode(Camera::kFreeScroll);
    gGameState.levelTime = 30.0f;
    gGameState.StartLevel();
    EXPECT_TRUE(gMenu.windows.empty());
    EXPECT_EQ(gView.cameraX, 0.0f);
    EXPECT_EQ(gCamera.followX, 0.0f);
    EXPECT_EQ(gCamera.velocityY, 0.0f);
    EXPECT_EQ(gCamera.mode, Camera::kFreeScroll);
    EXPECT_TRUE(gGameState.cutSceneRunning);
    EXPECT_EQ(gGameState.cutSceneStep, 0);
    EXPECT_EQ(gGameState.tutorialIndex, 0);
    EXPECT_EQ(gGameState.levelTime, 0.0f);
    EXPECT_FALSE(gGameState.introDone);

    // In the sandbox the same hook starts no cut-scene.
    gGameState.sandbox = true;
    gGameState.StartLevel();
    EXPECT_FALSE(gGameState.cutSceneRunning);
}

TEST_F(GameHooksTest, GameOverResetsTheFollowWindowEvenAfterAVictory)
{
    gView.cameraX = 1000.0f;
    gCamera.verticalFactor = 0.5f;
    gGameState.gameOverTimer = 3.0f;
    gGameState.victory = true;
    // GameOver acts even with victory set. The window goes to 0.375 × 1024 + 1000 = 1384, which is
    // 0.375 of the view to the right of the camera, and the factor is cleared.
    gGameState.GameOver();
    EXPECT_TRUE(gGameState.gameOver);
    EXPECT_EQ(gGameState.gameOverTimer, 0.0f);
    EXPECT_FLOAT_EQ(gCamera.followX, 0.375f * 1024.0f + 1000.0f);
    EXPECT_EQ(gCamera.verticalFactor, 0.0f);

    gGameState.gameOver = false;
    gGameState.sandbox = true;
    gCamera.followX = 5.0f;
    // In the sandbox, GameOver changes nothing: gameOver stays false and followX keeps its value
    // of 5.
    gGameState.GameOver();
    EXPECT_FALSE(gGameState.gameOver);
    EXPECT_EQ(gCamera.followX, 5.0f);
}

TEST_F(GameHooksTest, MenuOpeningDropsADragWhereItIsWithoutWelding)
{
    const std::vector<Block*> row = WeldedRow(300.0f, 400.0f, 3);
    HoverOver(row[1]);
    // Grabbing the middle block of a three-block welded row starts a drag. The cut-scene flag is
    // set afterwards so the menu's effect on it shows.
    gGameState.OnLeftButtonDown(0, 0);
    gGameState.cutSceneRunning = true;
    gGameState.OnMenuOpen();
    EXPECT_EQ(gGameState.dragState, 0);
    EXPECT_EQ(gGameState.grabbed, nullptr);
    EXPECT_EQ(row[1]->kind, BlockKind::kNormal);
    // The dropped block stays apart, alone in its own structure as a normal block, and no attach
    // sound plays, so the drag ends without welding it back.
    EXPECT_EQ(row[1]->structure->blocks.size(), 1u);
    EXPECT_EQ(RestartsOf(testplay::kAttach0, 3), 0);
    EXPECT_FALSE(gGameState.cutSceneRunning);
}

TEST_F(GameHooksTest, MenuEndedDragLetsTheHeroTouchTheBlockAgain)
{
    // The hero stands inside a grabbed ghost block, which he passes through.
    Block* block = NewBlock(300.0f, 400.0f, 4);
    HoverOver(block);
    gGameState.OnLeftButtonDown(0, 0);
    PutHero(360.0f, 418.0f);
    // Two tiny steps let contacts form while barely moving anything. touchCount stays 0 while the
    // grabbed block is a ghost.
    gPhysics.world->Step(1e-4f, 8, 3);
    gPhysics.world->Step(1e-4f, 8, 3);
    ASSERT_EQ(HeroData()->touchCount, 0);

    // Once it is a normal block again the hero's contacts are filtered anew.
    gGameState.OnMenuOpen();
    gPhysics.world->Step(1e-4f, 8, 3);
    gPhysics.world->Step(1e-4f, 8, 3);
    EXPECT_GT(HeroData()->touchCount, 0);
}

TEST_F(GameHooksTest, VictoryFollowedByAMenuRestartsTheLevelFromItsFile)
{
    UseOwnFolders();
    // GameState.pzl holds one block, so the reload shows up as a single structure at (0, 732) in
    // place of the three-block row.
    WriteMap("GameState.pzl", testplay::kOneBlockMap);
    const std::vector<Block*> row = WeldedRow(300.0f, 400.0f, 3);
    gGameState.checkpointIndex = 3;
    gGameState.tutorialIndex = 6;
    gMenu.windows.push_back(Menu::TutorialWindow{1, 2, 256, 256, 0, 0.5f, 1.0f, "old"});
    // A drag is under way when the level is won.
    HoverOver(row[1]);
    gGameState.OnLeftButtonDown(0, 0);
    gGameState.Victory();

    // With the menu visible, OnMenuOpen settles the victory. The drag is dropped, the level
    // reloads, and the checkpoint, hero, tutorial and windows go back to their start.
    gMenu.visible = true;
    gGameState.OnMenuOpen();
    EXPECT_FALSE(gGameState.victory);
    EXPECT_EQ(gGameState.grabbed, nullptr);
    EXPECT_EQ(gGameState.hovered, nullptr);
    EXPECT_EQ(gGameState.dragState, 0);
    ASSERT_EQ(gGameState.structures.size(), 1u);
    const Block* block = gGameState.structures.front()->blocks.front();
    EXPECT_EQ(block->GetWorldX(), 0.0f);
    EXPECT_EQ(block->GetWorldY(), 732.0f);
    EXPECT_EQ(gGameState.checkpointIndex, 0);
    // The hero's position is checked in world units.
    EXPECT_NEAR(HeroBody()->GetPosition().x, 2.0f, 1e-6f);
    EXPECT_NEAR(HeroBody()->GetPosition().y, 6.2f, 1e-6f);
    EXPECT_EQ(gGameState.tutorialIndex, 0);
    EXPECT_TRUE(gMenu.windows.empty());
    EXPECT_FALSE(gGameState.cutSceneRunning);
    EXPECT_EQ(Restarts(testplay::kAmbient), 2);

    // Once the menu has gone, the scenes go straight to the level's resting one.
    gMenu.visible = false;
    gGameState.OnMenuClose();
    // One 16 ms frame after the menu closes takes the scenes to their resting state: step -1,
    // intro done and lighting on.
    testworld::AdvanceFrame(0.016);
    gGameState.Update();
    EXPECT_EQ(gGameState.cutSceneStep, -1);
    EXPECT_TRUE(gGameState.introDone);
    EXPECT_TRUE(gView.lightingOn);
}

TEST_F(GameHooksTest, WinningInTheEditorOrSandboxKeepsThePlayersMap)
{
    for (const bool sandbox : {false, true}) {
        SCOPED_TRACE(sandbox);
        ResetState();
        UseOwnFolders();
        WriteMap("GameState.pzl", testplay::kOneBlockMap);
        gGameState.sandbox = sandbox;
        gGameState.editorMode = !sandbox;
        const std::vector<Block*> row = WeldedRow(300.0f, 400.0f, 3);
        Structure* group = row[0]->structure;
        // GameState.pzl is on disk, yet outside plain game mode the win keeps the same structure,
        // with its three blocks and its body, instead of reloading.
        gGameState.Victory();
        gGameState.OnMenuOpen();
        EXPECT_FALSE(gGameState.victory);
        ASSERT_EQ(gGameState.structures.size(), 1u);
        EXPECT_EQ(gGameState.structures.front(), group);
        EXPECT_EQ(group->blocks.size(), 3u);
        EXPECT_NE(group->body, nullptr);
    }
}

// In the editor and the sandbox a settled victory leaves Pip where he won: he wins again
// only by coming back to the goal, not by standing on it when the menu closes.
TEST_F(GameHooksTest, OneVictoryPerArrivalAtTheGoalInTheEditorAndSandbox)
{
    for (const bool sandbox : {false, true}) {
        SCOPED_TRACE(sandbox ? "sandbox" : "editor");
        ResetState();
        gGameState.sandbox = sandbox;
        gGameState.editorMode = !sandbox;
        gGameState.anchorAll = true;
        // A goal floor wide enough that every hop comes down on it again, and a stone
        // floor far from it.
        testworld::AddRectBlock(140, 650, 40, 1, BlockColour::kGoal, BlockKind::kGoal);
        testworld::AddRectBlock(2140, 650, 12, 1, BlockColour::kStone, BlockKind::kStone);
        PutHero(200.0f, 620.0f);
        // 120 frames let the hero land on the goal floor and win once.
        StepFrames(120);
        ASSERT_TRUE(gGameState.victory);
        ASSERT_EQ(Restarts(testplay::kVictorySound), 1);

        // Menus come and go while he is still at the goal.
        for (int menu = 0; menu < 3; ++menu) {
            gMenu.visible = true;
            gGameState.OnMenuOpen();
            gMenu.visible = false;
            gGameState.OnMenuClose();
            StepFrames(120);
            // Victory stays false after each menu cycle, even though the hero is still over the
            // goal, as the x check below confirms.
            EXPECT_FALSE(gGameState.victory) << "after menu " << menu;
        }
        EXPECT_EQ(Restarts(testplay::kVictorySound), 1);
        EXPECT_LT(HeroBody()->GetPosition().x * 100.0f, 1340.0f) << "he stayed over the goal";

        // Once he has stood elsewhere, coming back to the goal wins again.
        PutHero(2200.0f, 620.0f);
        StepFrames(60);
        PutHero(200.0f, 620.0f);
        StepFrames(120);
        EXPECT_TRUE(gGameState.victory);
        EXPECT_EQ(Restarts(testplay::kVictorySound), 2);
    }
}

TEST_F(GameHooksTest, FailedReloadLeavesAnEmptyMapAndNothingPointingIntoIt)
{
    // No map file is written in these cases, so each hook's load fails. Each run starts mid-drag
    // with another block hovered, so both pointers must go with the map.
    const struct {
        const char* hook;
        std::function<void()> run;
        bool sandboxAfter;
        const char* logLine;
    } cases[] = {
        {"reload", [] { gGameState.ReloadBlocks("GameState.pzl"); }, false, "Could not load gamestate file"},
        {"start sandbox", [] { gGameState.StartSandbox(); }, true,
         "Error reading Sandbox.pzl, starting with empty map"},
        {"start game from the sandbox",
         [] {
             gGameState.sandbox = true;
             gGameState.StartGame();
         },
         false, "Could not load gamestate file"},
        {"victory settled",
         [] {
             gGameState.Victory();
             gGameState.OnMenuOpen();
         },
         false, "Could not load gamestate file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hook);
        ResetState();
        UseOwnFolders();
        const std::vector<Block*> row = WeldedRow(300.0f, 400.0f, 3);
        HoverOver(row[1]);
        gGameState.OnLeftButtonDown(0, 0);
        HoverOver(row[0]);
        c.run();
        EXPECT_TRUE(gGameState.structures.empty());
        EXPECT_EQ(gGameState.hovered, nullptr);
        EXPECT_EQ(gGameState.grabbed, nullptr);
        EXPECT_EQ(gGameState.dragState, 0);
        EXPECT_TRUE(gPhysics.blockShapes.empty());
        EXPECT_EQ(gGameState.sandbox, c.sandboxAfter);
        // Play goes on over the empty map.
        gView.mouseX = 315;
        gView.mouseY = 418;
        StepFrames(3);
        gGameState.OnMouseMove(315, 418);
        EXPECT_EQ(gGameState.hovered, nullptr);
        EXPECT_NE(LogFile().find(c.logLine), std::string::npos);
    }
}

TEST_F(GameHooksTest, SandboxStartsOnceAndKeepsItsMapWhenChosenAgain)
{
    UseOwnFolders();
    WriteMap("Sandbox.pzl", testplay::kOneBlockMap);
    gGameState.editorMode = true;
    gGameState.gameOver = true;
    gGameState.tutorialIndex = 4;
    // Coming from the editor in game over with a tutorial under way, StartSandbox clears both
    // flags, sets the tutorial to -1, switches to free scroll and loads Sandbox.pzl's one block.
    gGameState.StartSandbox();
    EXPECT_TRUE(gGameState.sandbox);
    EXPECT_FALSE(gGameState.editorMode);
    EXPECT_FALSE(gGameState.gameOver);
    EXPECT_EQ(gGameState.tutorialIndex, -1);
    EXPECT_EQ(gCamera.mode, Camera::kFreeScroll);
    ASSERT_EQ(gGameState.structures.size(), 1u);
    Structure* map = gGameState.structures.front();

    // A second call keeps the map already loaded, with the same structure pointer, but starts the
    // sandbox music again, hence two starts.
    gGameState.StartSandbox();
    ASSERT_EQ(gGameState.structures.size(), 1u);
    EXPECT_EQ(gGameState.structures.front(), map);
    EXPECT_EQ(Restarts(testplay::kSandboxMusic), 2);
}

TEST_F(GameHooksTest, StartGameFromTheSandboxLoadsTheLevel)
{
    UseOwnFolders();
    WriteMap("GameState.pzl", testplay::kOneBlockMap);
    gGameState.sandbox = true;
    gGameState.editorMode = true;
    gGameState.victory = true;
    gCamera.SetMode(Camera::kFreeScroll);
    WeldedRow(300.0f, 400.0f, 2);
    // The two-block row is replaced by GameState.pzl's one block at y 732. The flags, the camera
    // mode and the cut-scene go back to a level's start.
    gGameState.StartGame();
    EXPECT_FALSE(gGameState.sandbox);
    EXPECT_FALSE(gGameState.editorMode);
    EXPECT_FALSE(gGameState.victory);
    EXPECT_EQ(gCamera.mode, Camera::kFollow);
    ASSERT_EQ(gGameState.structures.size(), 1u);
    EXPECT_EQ(gGameState.structures.front()->blocks.front()->GetWorldY(), 732.0f);
    EXPECT_TRUE(gGameState.cutSceneRunning);
    EXPECT_FALSE(gGameState.introDone);
    EXPECT_EQ(gGameState.cutSceneStep, 0);
    EXPECT_EQ(gGameState.tutorialIndex, 0);

    // From the game mode only the cut-scene, tutorial and clock start over.
    Structure* map = gGameState.structures.front();
    gGameState.levelTime = 12.0f;
    gGameState.StartGame();
    EXPECT_EQ(gGameState.structures.front(), map);
    EXPECT_EQ(gGameState.levelTime, 0.0f);
}

}  // namespace
