#include <cmath>
#include <iterator>

#include "app/view.h"
#include "game/comet.h"
#include "game/level_tables.h"
#include "scene/scene_file.h"
#include "tests/scene/scene_trees.h"
#include "tests/support/gameplay_fixture.h"

using testplay::GameplayTest;

namespace {

class LevelFlowTest : public GameplayTest {
protected:
    // One main-loop pass of the level flow, `seconds` after the last.
    static void Frame(double seconds)
    {
        testworld::AdvanceFrame(seconds);
        gGameState.Update();
    }
    static void OpenMenu()
    {
        gMenu.visible = true;
        gGameState.OnMenuOpen();
    }
    static void CloseMenu()
    {
        gMenu.visible = false;
        gGameState.OnMenuClose();
    }
    // Each scene holds one layer-0 picture at an x of its own: the intro's pictures 12
    // to 14 ease in from 200 px to the left; the resting scene's picture 3 stands.
    void WriteCutScenes() const
    {
        const struct {
            const char* name;
            int picture;
            float x;
        } scenes[] = {
            {"SceneState5.pzl", 12, 500}, {"SceneState8.pzl", 13, 800},
            {"SceneState12.pzl", 14, 1200}, {"SceneState11.pzl", 3, 1100},
        };
        for (const auto& scene : scenes) {
            SceneLayers layers = EmptySceneLayers();
            Node* picture = scenetest::Add(*layers[0], scene.picture, scene.x, 300);
            picture->sprite.home._41 = scene.x - 200;
            WriteMap(scene.name, WriteSceneLayers(layers).c_str());
        }
    }
    // The hero's x as the level flow reads it from his body.
    static float HeroX() { return HeroBody()->GetPosition().x * 100.0f; }
    // Puts the hero as far right as his body's metres allow without passing x, or just
    // past it: x itself where it is exactly reachable.
    static void PutHeroAt(float x, bool past)
    {
        float metres = x * 0.01f;
        PutHero(x, 100.0f);
        while (HeroX() > x) {
            metres = std::nextafter(metres, 0.0f);
            HeroBody()->SetTransform(b2Vec2(metres, 1.0f), 0.0f);
        }
        while (past && HeroX() <= x) {
            metres = std::nextafter(metres, 1e9f);
            HeroBody()->SetTransform(b2Vec2(metres, 1.0f), 0.0f);
        }
    }
};

constexpr double kMillisecond = 0.001;

// The layer-0 picture of the scene on screen: which one it is, and its animation.
const Sprite& ScenePicture() { return gGameState.layerRoots[0]->children.at(0)->sprite; }

TEST_F(LevelFlowTest, UninterruptedCutSceneSwitchesScenesOnItsTimeline)
{
    UseOwnFolders();
    WriteCutScenes();
    gGameState.StartGame();
    struct Switch {
        int step;
        double at;
        float pictureX;  // where the scene's picture comes to rest
    };
    std::vector<Switch> switches;
    bool lightingOffThroughout = true;
    double t = 0.0;
    for (int previous = gGameState.cutSceneStep; t < 13.0; t += kMillisecond) {
        Frame(t == 0.0 ? 0.0 : kMillisecond);
        const int step = gGameState.cutSceneStep;
        if (step != previous)
            switches.push_back({step, t, ScenePicture().world._41});
        previous = step;
        if (step > 0) {
            lightingOffThroughout = lightingOffThroughout && !gView.lightingOn;
            EXPECT_EQ(gGameState.levelTime, 0.0f);
            // Held steps stand at the home pose; the others ease in and out.
            const float r = gGameState.stepElapsed / gGameState.stepDuration;
            const float eased = gGameState.stepDuration > 1.0f ? (1.0f - std::cos(r * 3.14159f)) * 0.5f : 0.0f;
            EXPECT_NEAR(ScenePicture().t, eased, 1e-4f) << "step " << step << " at " << t;
            EXPECT_TRUE(ScenePicture().animating);
        }
    }
    const Switch expected[] = {{1, 0.0, 500},  {2, 1.0, 500},  {3, 4.0, 800},
                               {4, 5.0, 800},  {5, 8.0, 1200}, {-1, 12.0, 1100}};
    ASSERT_EQ(switches.size(), std::size(expected));
    for (size_t i = 0; i < switches.size(); ++i) {
        EXPECT_EQ(switches[i].step, expected[i].step);
        // Each step ends on the first frame past its time.
        EXPECT_GE(switches[i].at, expected[i].at) << i;
        EXPECT_LE(switches[i].at, expected[i].at + 6 * kMillisecond) << i;
        EXPECT_EQ(switches[i].pictureX, expected[i].pictureX) << i;
    }
    EXPECT_FALSE(ScenePicture().animating);
    EXPECT_TRUE(lightingOffThroughout);
    EXPECT_TRUE(gView.lightingOn);
    EXPECT_TRUE(gGameState.introDone);
    EXPECT_FALSE(gGameState.cutSceneRunning);
    EXPECT_EQ(gGameState.stepDuration, 0.0f);
}

// A clock on which every scene takes half a second to load: it jumps the first time it
// is read after new layers have come in.
constexpr double kSceneLoadSeconds = 0.5;
const Node* gLayerSeen = nullptr;
int64_t SlowSceneClock()
{
    if (gGameState.layerRoots[0].get() != gLayerSeen) {
        gLayerSeen = gGameState.layerRoots[0].get();
        testworld::AdvanceClock(kSceneLoadSeconds);
    }
    return testworld::gFakeNow;
}

// Each step's time starts once its scene is in: a slow load takes nothing off the step,
// so an eased scene still starts from its first pose.
TEST_F(LevelFlowTest, ASlowSceneLoadTakesNothingOffItsStep)
{
    UseOwnFolders();
    WriteCutScenes();
    gLayerSeen = gGameState.layerRoots[0].get();
    SetCounterSource(SlowSceneClock);
    gGameState.StartGame();
    int switches = 0;
    for (int previous = gGameState.cutSceneStep; gGameState.cutSceneStep != -1 && switches < 10;) {
        Frame(kMillisecond);
        const int step = gGameState.cutSceneStep;
        if (step == previous || step == -1)
            continue;
        previous = step;
        ++switches;
        SCOPED_TRACE(testing::Message() << "step " << step);
        EXPECT_EQ(gGameState.stepElapsed, 0.0f);
        Frame(kMillisecond);
        EXPECT_NEAR(gGameState.stepElapsed, kMillisecond, 1e-6);
        EXPECT_NEAR(ScenePicture().t, 0.0f, 1e-4f);
    }
    EXPECT_EQ(switches, 5);
}

TEST_F(LevelFlowTest, InterruptedCutSceneEndsOnceTheClockRunsAgain)
{
    enum Interruption { kClick, kMenu, kVictory };
    const struct {
        Interruption interruption;
        double at;           // seconds after the first frame; below 0: before it
        double menuClosesAt; // 0: never
        double endsAt;
        bool lightingWentOff;
    } cases[] = {
        {kClick, 2.0, 0.0, 2.0, true},       // during step 2: the next frame
        {kVictory, 0.5, 0.0, 0.5, true},     // during step 1
        {kMenu, 4.6, 9.0, 9.0, true},        // frozen in step 3 until the menu closes
        {kMenu, 10.0, 0.0, 12.0, true},      // step 5 runs out, menu or not
        {kMenu, -1.0, 3.0, 3.0, false},      // before step 0 is left: no dark scene at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        ResetState();
        // The scenes it loads are not there: it writes them from the layers on screen.
        UseOwnFolders();
        gGameState.StartGame();
        bool lightingWentOff = false;
        bool interrupted = false;
        double endedAt = -1.0;
        for (double t = 0.0; t < 14.0 && endedAt < 0.0; t += kMillisecond) {
            if (!interrupted && t >= c.at) {
                interrupted = true;
                if (c.interruption == kClick)
                    gGameState.OnLeftButtonDown(0, 0);
                else if (c.interruption == kVictory)
                    gGameState.Victory();
                else
                    OpenMenu();
            }
            if (c.menuClosesAt > 0.0 && gMenu.visible && t >= c.menuClosesAt)
                CloseMenu();
            Frame(t == 0.0 ? 0.0 : kMillisecond);
            lightingWentOff = lightingWentOff || !gView.lightingOn;
            if (gGameState.cutSceneStep == -1)
                endedAt = t;
        }
        EXPECT_GE(endedAt, c.endsAt);
        EXPECT_LE(endedAt, c.endsAt + 6 * kMillisecond);
        EXPECT_EQ(lightingWentOff, c.lightingWentOff);
        EXPECT_TRUE(gView.lightingOn);
        EXPECT_TRUE(gGameState.introDone);
    }
}

TEST_F(LevelFlowTest, LevelClockStandsUnderAMenuAndDuringTheCutScene)
{
    gGameState.tutorialIndex = 0;
    OpenMenu();
    Frame(5.0);
    CloseMenu();
    gGameState.cutSceneRunning = true;
    Frame(5.0);
    EXPECT_EQ(gGameState.levelTime, 0.0f);
    gGameState.cutSceneRunning = false;
    Frame(1.5);
    Frame(0.5);
    EXPECT_FLOAT_EQ(gGameState.levelTime, 2.0f);
    EXPECT_TRUE(gMenu.windows.empty());
    Frame(0.01);
    ASSERT_EQ(gMenu.windows.size(), 1u);
    EXPECT_EQ(gGameState.tutorialIndex, 1);
}

TEST_F(LevelFlowTest, EachTutorialWindowOpensStrictlyPastItsThreshold)
{
    const struct {
        unsigned x, y;
        const char* text;
    } windows[] = {
        {60, 200,
         "You can't control Pip, but you can control blocks with the mouse.\nTry dragging the yellow blocks "
         "away to let Pip out.\n\nPress esc for the menu."},
        {550, 250, "Nice Job! Now build a ramp over the stone tower. You can use the ghost blocks in the sky."},
        {1492, 200, "Green blocks make Pip move fast."},
        {1852, 200, "Red blocks make Pip move slow."},
        {2142, 200, "Yellow and blue blocks just move."},
        {2542, 200, "White blocks make Pip jump. The longer the white block the higher the jump."},
        {3252, 200, "Good Luck and Have Fun!"},
        {4865, 200, "Build a big ramp!"},
        {4965, 100, "Build a big ramp!"},
    };
    const float thresholds[] = {2.0f, 640.0f, 1575.0f, 1975.0f, 2280.0f, 2626.0f, 3350.0f, 4700.0f, 4700.0f};
    ASSERT_EQ(static_cast<size_t>(kTutorialStepCount), std::size(windows)) << "a tip without its window here";
    for (int k = 0; k < kTutorialStepCount; ++k) {
        SCOPED_TRACE(k);
        gMenu.windows.clear();
        gGameState.tutorialIndex = k;
        const bool byTime = k == 0;
        // At the threshold: nothing; just past it: window k. Frames without time keep
        // the clock where it is put.
        for (const float past : {0.0f, 1.0f}) {
            if (byTime) {
                gGameState.levelTime = thresholds[k] + past * 0.001f;
                PutHero(100.0f, 100.0f);
            } else {
                gGameState.levelTime = 0.0f;
                PutHeroAt(thresholds[k], past > 0.0f);
            }
            Frame(0.0);
            if (past == 0.0f) {
                EXPECT_TRUE(gMenu.windows.empty());
            }
        }
        ASSERT_FALSE(gMenu.windows.empty());
        const Menu::TutorialWindow& window = gMenu.windows.front();
        EXPECT_EQ(window.x, windows[k].x);
        EXPECT_EQ(window.y, windows[k].y);
        EXPECT_EQ(window.w, 256u);
        EXPECT_EQ(window.h, 256u);
        EXPECT_EQ(window.icon, k);
        EXPECT_EQ(window.alpha, 0.0f);
        EXPECT_EQ(window.fadeRate, 1.0f);
        EXPECT_EQ(window.text, windows[k].text);
    }
}

TEST_F(LevelFlowTest, OneFrameCanOpenSeveralWindowsInARow)
{
    const struct {
        int index;
        float fromX, toX;
        int opened;
        int indexAfter;
    } cases[] = {
        {1, 600.0f, 1600.0f, 2, 3},
        {7, 4600.0f, 4701.0f, 2, 9},
        {7, 4600.0f, 4700.0f, 0, 7},
        {kTutorialStepCount, 4600.0f, 8000.0f, 0, kTutorialStepCount},  // past the last tip
        {-1, 100.0f, 8000.0f, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        gMenu.windows.clear();
        gGameState.tutorialIndex = c.index;
        PutHero(c.fromX, 100.0f);
        Frame(0.0);
        EXPECT_TRUE(gMenu.windows.empty());
        PutHero(c.toX, 100.0f);
        Frame(0.0);
        EXPECT_EQ(gMenu.windows.size(), static_cast<size_t>(c.opened));
        EXPECT_EQ(gGameState.tutorialIndex, c.indexAfter);
    }
}

TEST_F(LevelFlowTest, CheckpointAdvancesStrictlyPastEachEntryAndNeverBack)
{
    const struct {
        int from;
        float heroX;
        bool sandbox;
        int to;
    } cases[] = {
        {0, 839.0f, false, 0},  {0, 839.01f, false, 1},  {0, 3874.0f, false, 2}, {1, 4741.0f, false, 3},
        {6, 7151.0f, false, 6}, {6, 7152.0f, false, 7}, {0, 9000.0f, false, 7}, {5, 100.0f, false, 5},
        {0, 5701.0f, true, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        gGameState.checkpointIndex = c.from;
        gGameState.sandbox = c.sandbox;
        PutHeroAt(c.heroX, false);
        Frame(0.0);
        EXPECT_EQ(gGameState.checkpointIndex, c.to);
    }
}

TEST_F(LevelFlowTest, GameOverPauseEndsOnTheFirstFramePastTwoSeconds)
{
    for (const bool space : {false, true}) {
        SCOPED_TRACE(space);
        gSoundManager.restarts.clear();
        gSoundManager.fades.clear();
        gGameState.spaceMode = space;
        gGameState.gameOver = true;
        gGameState.gameOverTimer = 0.0f;
        for (int i = 0; i < 4; ++i)
            Frame(0.5);
        EXPECT_TRUE(gGameState.gameOver);
        EXPECT_EQ(Restarts(testplay::kAmbient), 0);
        Frame(0.001);
        EXPECT_FALSE(gGameState.gameOver);
        EXPECT_EQ(Restarts(testplay::kAmbient), space ? 0 : 1);
        EXPECT_EQ(gSoundManager.fades.count(testplay::kAmbient), space ? 0u : 1u);
        if (!space) {
            EXPECT_EQ(gSoundManager.fades[testplay::kAmbient].gain, 1.0f);
        }
    }
}

TEST_F(LevelFlowTest, VictoryPictureFadesInOverFiveSeconds)
{
    gGameState.Victory();
    const struct {
        double after;
        float alpha;
    } steps[] = {{0.0, 0.0f}, {1.0, 0.2f}, {2.5, 0.7f}, {1.5, 1.0f}, {3.0, 1.0f}};
    for (const auto& step : steps) {
        Frame(step.after);
        EXPECT_NEAR(gView.backgroundAlpha, step.alpha, 1e-6f);
    }
    gGameState.victory = false;
    Frame(0.1);
    EXPECT_EQ(gView.backgroundAlpha, 0.0f);
}

TEST_F(LevelFlowTest, EdgeScrollInputInTheSandboxAndEditor)
{
    const struct {
        int mx, my;
        unsigned key;
        float scrollX, scrollY;
    } cases[] = {
        {500, 400, 0, 0.0f, 0.0f},
        {1024, 400, 0, 100.0f, 0.0f},
        {974, 400, 0, 0.0f, 0.0f},
        {974, 400, VK_RIGHT, 100.0f, 0.0f},
        {10, 400, 0, -80.0f, 0.0f},
        {10, 400, VK_RIGHT, 100.0f, 0.0f},   // the right arrow beats the left edge
        {1000, 400, VK_LEFT, 52.0f, 0.0f},   // the right edge beats the left arrow
        {500, 400, VK_LEFT, -100.0f, 0.0f},
        {500, 768, 0, 0.0f, 100.0f},
        {500, 0, 0, 0.0f, -100.0f},
        {500, 718, VK_DOWN, 0.0f, 100.0f},
        {500, 740, VK_UP, 0.0f, 44.0f},
        {500, 20, VK_DOWN, 0.0f, 100.0f},
    };
    for (const bool sandbox : {false, true}) {
        gGameState.sandbox = sandbox;
        gGameState.editorMode = !sandbox;
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "sandbox " << sandbox << " case " << (&c - cases));
            gKeyTable = KeyTable();
            if (c.key)
                gKeyTable.keys[c.key] = 1;
            gView.mouseX = c.mx;
            gView.mouseY = c.my;
            Frame(0.01);
            EXPECT_NEAR(gCamera.scrollX, c.scrollX, 1e-4f);
            EXPECT_NEAR(gCamera.scrollY, c.scrollY, 1e-4f);
        }
    }

    // In the game mode the inputs are left alone.
    gGameState.sandbox = gGameState.editorMode = false;
    gCamera.scrollX = gCamera.scrollY = 7.0f;
    gView.mouseX = 1024;
    Frame(0.01);
    EXPECT_EQ(gCamera.scrollX, 7.0f);
    EXPECT_EQ(gCamera.scrollY, 7.0f);
}

// The comet falls towards its end point along a third of a slope, ever slower: worked
// out by hand from 10000 / (0.1 t + 22) px short of the end in x, a third of it in y.
TEST_F(LevelFlowTest, CometSlowsTowardsItsEndPoint)
{
    Comet comet(1000.0f, 500.0f);
    gGameState.comet = &comet;
    const struct {
        double step;  // s since the row before
        float x, y;
    } rows[] = {
        {0.0, 545.455f, 348.485f},    // t 0: 10000 / 22 short
        {10.0, 565.217f, 355.072f},   // t 10: 10000 / 23
        {100.0, 696.970f, 398.990f},  // t 110: 10000 / 33
    };
    for (const auto& row : rows) {
        Frame(row.step);
        EXPECT_NEAR(comet.GetX(), row.x, 1e-2f) << row.step;
        EXPECT_NEAR(comet.GetY(), row.y, 1e-2f) << row.step;
    }
    gGameState.comet = nullptr;
}

}  // namespace
