// The shipped level is won from the main menu with the solution's drags, played through
// the window procedure and the real physics on a fixed frame.
#include "tests/support/level_play.h"

using namespace leveltest;

namespace {

// Two and a half minutes of play.
constexpr int kLastFrame = 150 * 60;

TEST_F(LevelTest, TheSolutionWinsTheLevelPassingEveryCheckpoint)
{
    ASSERT_TRUE(StartLikeTheGame());
    const Playthrough play = Play(kLastFrame);
    EXPECT_GE(play.victoryFrame, 0);
    EXPECT_EQ(play.gameOvers, 0);
    EXPECT_EQ(play.checkpoints, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    // The menu's button, the cut-scene's end, the drags and the mark.
    EXPECT_EQ(std::count_if(play.messages.begin(), play.messages.end(),
                            [](const PlayMessage& message) { return message.message == WM_LBUTTONDOWN; }),
              static_cast<long>(std::size(kSolution)) + 3);
    ExpectTheFreshLevelWithTheMark(MapNow());
}

// Left alone from any checkpoint, Pip is stopped by the next stretch's obstacle and never
// reaches the goal: each stretch needs the player.
TEST_F(LevelTest, EveryStretchNeedsThePlayer)
{
    const struct {
        int checkpoint;
        const char* obstacle;
        float farSide;    // Pip stays left of it
        int lastReached;  // the last checkpoint he reaches
    } kStretches[] = {
        {0, "the cage", 270, 0},
        {1, "the gap after the red", 2560, 1},
        {2, "the pit before the ledge", 4325, 2},
        {3, "the post before the big ramp", 4890, 4},
        {4, "the post before the big ramp", 4890, 4},
        {5, "the last gap", 7530, 7},
        {6, "the last gap", 7530, 7},
        {7, "the last gap", 7530, 7},
    };
    for (const auto& stretch : kStretches) {
        SCOPED_TRACE(stretch.obstacle);
        ASSERT_TRUE(LoadShipped(GameState::kLevelFile));
        gGameState.checkpointIndex = stretch.checkpoint;
        gPhysics.ResetHero();
        float farthest = 0.0f;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            Frame();
            farthest = std::max(farthest, Pip().x);
        }
        EXPECT_LT(farthest, stretch.farSide);
        EXPECT_EQ(gGameState.checkpointIndex, stretch.lastReached);
        EXPECT_FALSE(gGameState.victory);
    }
}

}  // namespace
