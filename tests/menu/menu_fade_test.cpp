/*
 * Drives the menu's fade and the tutorial windows' fade with a fake clock, moving it with
 * AdvanceClock or AdvanceFrame before each Update or UpdateFade. The menu's alpha runs between 0
 * and 0.75, a window's between 0 and 0.7. A window does not fade while a menu is visible. The
 * message box sets pausePhysics until Close.
 */
#include <iterator>
#include <vector>

#include "menu/button_tables.h"
#include "tests/menu/menu_fixture.h"

using testmenu::MenuTest;
using testworld::AdvanceClock;
using testworld::AdvanceFrame;

namespace {

TEST_F(MenuTest, FadesFollowTheTimeSinceTheyBegan)
{
    enum What { kOpen, kClose, kUpdate };
    struct Step {
        // Absolute times: steps that share a time run with no clock advance between them.
        double at;  // seconds since the case began
        What what;
        float alpha = 0.0f;  // after an update
        bool visible = false;
    };
    // Fade-in gains 1.875 per second (0.375 after 0.2 s) up to 0.75, and fade-out loses 3.75, so
    // from full it reaches 0 in 0.2 s and visible goes false. A close at 0.1 s restarts from 0.75:
    // 0.5625 after 0.05 s, 0 by 0.3.
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"fade-in", {{0.0, kOpen}, {0.0, kUpdate, 0.0f, true}, {0.2, kUpdate, 0.375f, true},
                     {0.4, kUpdate, 0.75f, true}, {0.9, kUpdate, 0.75f, true}}},
        {"fade-out from full", {{0.0, kOpen}, {0.5, kUpdate, 0.75f, true}, {0.5, kClose},
                                {0.6, kUpdate, 0.375f, true}, {0.7, kUpdate, 0.0f, false}}},
        {"close during the fade-in jumps to full",
         {{0.0, kOpen}, {0.1, kUpdate, 0.1875f, true}, {0.1, kClose}, {0.1, kUpdate, 0.75f, true},
          {0.15, kUpdate, 0.5625f, true}, {0.3, kUpdate, 0.0f, false}}},
        {"open during the fade-out starts again from 0",
         {{0.0, kOpen}, {0.5, kUpdate, 0.75f, true}, {0.5, kClose}, {0.6, kUpdate, 0.375f, true}, {0.6, kOpen},
          {0.6, kUpdate, 0.0f, true}, {0.8, kUpdate, 0.375f, true}, {1.0, kUpdate, 0.75f, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh menu per case, so no alpha or fade start carries over from the one before.
        ResetMenu();
        double now = 0.0;
        for (const Step& step : c.steps) {
            // Moves the clock by the gap since the previous step without an update, so the next
            // update sees the whole gap.
            AdvanceClock(step.at - now);
            now = step.at;
            switch (step.what) {
            case kOpen:
                gMenu.Open(Menu::kGamePause);
                EXPECT_EQ(gMenu.buttons.size(), std::size(ButtonTables::kGamePauseRows)) << "the buttons come at once";
                break;
            case kClose:
                gMenu.Close();
                EXPECT_TRUE(gMenu.buttons.empty());
                EXPECT_EQ(gMenu.type, Menu::kNone);
                break;
            case kUpdate:
                gMenu.Update();
                EXPECT_NEAR(gMenu.alpha, step.alpha, 1e-5) << "at " << step.at;
                // Each update copies the menu's alpha into the renderer's controls.
                EXPECT_EQ(gRenderer.controls.menuAlpha, gMenu.alpha);
                EXPECT_EQ(gMenu.visible, step.visible) << "at " << step.at;
                break;
            }
        }
    }
}

TEST_F(MenuTest, TutorialWindowsWaitForTheMenuToFadeOutThenFadeIn)
{
    gMenu.Open(Menu::kGamePause);
    gMenu.windows.push_back({300, 200, 256, 256, 0, 0.0f, 1.0f, "Green blocks make Pip move fast."});
    // Ten 0.1 s frames with the pause menu up; the window's fadeRate of 1 stays held off.
    RunMenu(1.0, 0.1);
    EXPECT_EQ(gMenu.windows[0].alpha, 0.0f) << "no fade while a menu shows";

    gMenu.Close();
    // 0.2 s lets the menu fade out from full so visible goes false.
    RunMenu(0.2, 0.1);
    ASSERT_FALSE(gMenu.visible);
    // The window then gains 0.1 per 0.1 s frame, and at 0.7 its fadeRate drops to 0, holding it
    // there.
    const struct {
        double after;
        float alpha;
        float fadeRate;
    } frames[] = {{0.1, 0.1f, 1.0f}, {0.5, 0.5f, 1.0f}, {0.7, 0.7f, 0.0f}, {1.5, 0.7f, 0.0f}};
    double elapsed = 0.0;
    for (const auto& frame : frames) {
        RunMenu(frame.after - elapsed, 0.1);
        elapsed = frame.after;
        EXPECT_NEAR(gMenu.windows[0].alpha, frame.alpha, 1e-5) << frame.after;
        EXPECT_EQ(gMenu.windows[0].fadeRate, frame.fadeRate) << frame.after;
    }
}

// One frame of a window's fade stops at either bound and stays there.
TEST_F(MenuTest, ATutorialWindowsFadeStopsAtItsBounds)
{
    // Each case is one 0.1 s frame: 0.65 + 0.1 clamps to 0.7 and 0.05 − 0.1 clamps to 0, either
    // clamp zeroes fadeRate, and a zero rate leaves alpha as it is.
    const struct {
        float alpha, fadeRate;
        float alphaAfter, fadeRateAfter;
    } cases[] = {
        {0.2f, 1.0f, 0.3f, 1.0f},
        {0.65f, 1.0f, 0.7f, 0.0f},
        {0.05f, -1.0f, 0.0f, 0.0f},
        {0.7f, 0.0f, 0.7f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alpha << " at " << c.fadeRate << " per second");
        Menu::TutorialWindow window{300, 200, 256, 256, 0, c.alpha, c.fadeRate, "Build a big ramp!"};
        AdvanceFrame(0.1);
        window.UpdateFade();
        EXPECT_NEAR(window.alpha, c.alphaAfter, 1e-6);
        EXPECT_EQ(window.fadeRate, c.fadeRateAfter);
    }
}

TEST_F(MenuTest, TheMessageBoxPausesThePhysicsUntilItCloses)
{
    gMenu.Open(Menu::kSandboxPause);
    EXPECT_FALSE(gMenu.pausePhysics) << "other menus let the world run";
    gMenu.ShowMessage();
    EXPECT_TRUE(gMenu.pausePhysics);
    EXPECT_EQ(gMenu.type, Menu::kMessageBox);
    // The welcome text is checked by its length and opening.
    EXPECT_EQ(gMenu.message.size(), 492u);
    EXPECT_EQ(gMenu.message.substr(0, 40), "Welcome to the sandbox. You can play wit");
    AdvanceFrame(0.1);
    gMenu.Update();
    // The fade-in's update does not clear pausePhysics; only Close does.
    EXPECT_TRUE(gMenu.pausePhysics) << "through the fade-in";
    gMenu.Close();
    EXPECT_FALSE(gMenu.pausePhysics);
}

}  // namespace
