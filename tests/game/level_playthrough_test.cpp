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

// Freed at once, as the first tip asks, Pip meets the second tip ("build a ramp over the
// stone tower") with time to read it before he could fall: he is still on the ground of
// the start seconds later.
TEST_F(LevelTest, FreedAtOnceThereIsTimeToReadTheSecondTip)
{
    constexpr int kReadingFrames = 8 * 60;
    ASSERT_TRUE(LoadShipped(GameState::kLevelFile));
    gPhysics.ResetHero();
    gGameState.introDone = true;
    gGameState.tutorialIndex = 1;
    // The cage taken away, as the editor's Delete key takes a group.
    gGameState.editorMode = true;
    for (bool found = true; found;) {
        found = false;
        for (Structure* structure : gGameState.structures) {
            const Block* block = structure->blocks.front();
            if (block->GetColour() == BlockColour::kYellow && block->kind == BlockKind::kNormal &&
                block->GetWorldX() < 400.0f && block->GetWorldY() > 400.0f) {
                gGameState.hovered = structure->blocks.front();
                gGameState.DeleteHovered();
                found = true;
                break;
            }
        }
    }
    gGameState.editorMode = false;

    int tipFrame = -1;
    for (int frame = 0; frame < 30 * 60 && (tipFrame < 0 || frame < tipFrame + kReadingFrames); ++frame) {
        Frame();
        if (tipFrame < 0 && gGameState.tutorialIndex == 2)
            tipFrame = frame;
        ASSERT_FALSE(gGameState.gameOver) << "fell at frame " << frame << ", the tip opened at " << tipFrame;
        ASSERT_LT(Pip().y, 640.0f) << "falling at frame " << frame << ", the tip opened at " << tipFrame;
    }
    EXPECT_GE(tipFrame, 0) << "the second tip never opened";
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
