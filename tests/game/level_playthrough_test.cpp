// The shipped level is won with the solution's drags, played through the window procedure
// and the real physics on a fixed frame.
#include "tests/support/level_play.h"

using namespace leveltest;

namespace {

// Two and a half minutes of play.
constexpr int kLastFrame = 150 * 60;

TEST_F(LevelTest, TheSolutionWinsTheLevelPassingEveryCheckpoint)
{
    ASSERT_TRUE(LoadShipped("GameState.pzl"));
    const Playthrough play = Play(kLastFrame);
    EXPECT_GE(play.victoryFrame, 0);
    EXPECT_EQ(play.gameOvers, 0);
    EXPECT_EQ(play.checkpoints, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(std::count_if(play.events.begin(), play.events.end(),
                            [](const MouseEvent& event) { return event.message == WM_LBUTTONDOWN; }),
              static_cast<long>(std::size(kSolution)) + 1);
}

// Without the drags Pip never gets out of his cage.
TEST_F(LevelTest, PipStaysShutInWithoutThePlayer)
{
    ASSERT_TRUE(LoadShipped("GameState.pzl"));
    for (int frame = 0; frame < 30 * 60; ++frame)
        Frame();
    EXPECT_GT(Pip().x, 120.0f);
    EXPECT_LT(Pip().x, 270.0f);
    EXPECT_EQ(gGameState.checkpointIndex, 0);
}

}  // namespace
