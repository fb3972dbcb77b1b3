/*
 * Tests of Timer against a fake counter: SetCounterSource points the timer at FakeCounter, so each
 * test moves time only by changing gFakeNow, and TearDown clears the source with nullptr before
 * the next test.
 */
#include <gtest/gtest.h>

#include "app/timer.h"
#include "platform/win32.h"

namespace {

int64_t gFakeNow = 0;
int64_t FakeCounter() { return gFakeNow; }

// Drives the real timer with a hand-set counter (nanoseconds).
class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { StartTimer(); }
    void TearDown() override { SetCounterSource(nullptr); }
    // A fresh timer started at 5 s; each case of a table starts here.
    void StartTimer()
    {
        gFakeNow = 5'000'000'000;
        SetCounterSource(FakeCounter);
        // A fresh Timer before Init lets each table case start again from 5 s, with no frames,
        // rate or earlier time carried over.
        timer = Timer();
        timer.Init();
    }
    void Advance(double seconds) { gFakeNow += static_cast<int64_t>(seconds * 1e9); }

    Timer timer{};
};

TEST_F(TimerTest, StampFormatsMinutesSecondsMilliseconds)
{
    const struct {
        double seconds;
        const char* stamp;
    } cases[] = {
        {0.5, "(00:00:500)"},
        {65.007, "(01:05:007)"},
        {6000.0, "(100:00:000)"},
    };
    for (const auto& c : cases) {
        StartTimer();
        Advance(c.seconds);
        EXPECT_EQ(timer.Stamp(), c.stamp) << c.seconds;
    }
}

TEST_F(TimerTest, RateWindowClosesAfterTwoTenthsOfASecond)
{
    for (int i = 0; i < 9; ++i) {
        Advance(0.02);
        timer.Update();
        EXPECT_EQ(timer.fps, 0.0f);
    }
    Advance(0.07);
    timer.Update();
    // Ten updates over 0.25 s in all pass the 0.2 s window, so the rate closes at 10 / 0.25 = 40
    // and the frame count restarts at zero.
    EXPECT_NEAR(timer.fps, 40.0f, 0.01f);
    EXPECT_EQ(timer.frameCount, 0);
}

TEST_F(TimerTest, RateWindowOfExactlyTwoTenthsStaysOpen)
{
    Advance(0.2);
    timer.Update();
    EXPECT_EQ(timer.fps, 0.0f);
    EXPECT_EQ(timer.frameCount, 1);
    gFakeNow += 1000;
    timer.Update();
    // The window is now just past 0.2 s with two frames, so the rate is 2 / 0.200001, about 10 per
    // second.
    EXPECT_NEAR(timer.fps, 10.0f, 0.01f);
}

TEST_F(TimerTest, FirstDeltaCoversTheWholeStartUp)
{
    Advance(3.25);
    timer.Update();
    EXPECT_NEAR(timer.GetDelta(), 3.25f, 1e-6f);
    Advance(0.016);
    timer.Update();
    EXPECT_NEAR(timer.GetDelta(), 0.016f, 1e-6f);
}

}  // namespace
