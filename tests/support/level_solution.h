#pragma once
// How the shipped level is won: the drags of a player who knows it, in world pixels.
// Each drag takes the block under its start point to where its end point puts the
// block's centre, once its trigger holds and the drag before it has ended.

namespace leveltest {

struct LevelDrag {
    enum Trigger {
        kAfterPrevious,
        kPipPast,       // Pip's x is beyond `at`
        kPipBackBelow,  // Pip walks back to the left and is left of `at`
    } trigger;
    float at;
    float fromX, fromY, toX, toY;
};

// Frames a drag takes from the move over the block to the release.
constexpr int kDragFrames = 60;
// The game starts on its main menu: "Start New Game" is clicked once the menu shows; a
// click on empty sky then ends the intro cut-scene, at a point with no block within the
// hover reach at the level's start.
constexpr int kStartGameFrame = 20;
constexpr int kSkipCutSceneFrame = 60;
constexpr float kEmptySkyX = 600.0f, kEmptySkyY = 330.0f;
constexpr int kFirstDragFrame = 100;

constexpr LevelDrag kSolution[] = {
    // The four ghost slopes into a ramp over the tower, while Pip is still shut in.
    {LevelDrag::kAfterPrevious, 0, 400, 111, 507, 635},
    {LevelDrag::kAfterPrevious, 0, 530, 61, 567, 599},
    {LevelDrag::kAfterPrevious, 0, 670, 141, 627, 563},
    {LevelDrag::kAfterPrevious, 0, 820, 81, 683, 527},
    // The cage's right wall, out into the sky.
    {LevelDrag::kAfterPrevious, 0, 285, 632, 285, 300},
    {LevelDrag::kAfterPrevious, 0, 285, 596, 345, 300},
    // Yellow and blue bridge the gap while Pip crawls over the red.
    {LevelDrag::kPipPast, 2240, 2330, 128, 2461, 658},
    {LevelDrag::kAfterPrevious, 0, 2470, 178, 2521, 658},
    // The white run-up made twice as long, out over the pit.
    {LevelDrag::kPipPast, 2650, 2930, 468, 2910, 658},
    // Green and red bridge the gap of the open stretch.
    {LevelDrag::kPipPast, 3470, 3630, 138, 3731, 552},
    {LevelDrag::kAfterPrevious, 0, 3770, 78, 3791, 552},
    // A slope turns the next pit into a step up.
    {LevelDrag::kPipPast, 4010, 4340, 111, 4288, 530},
    // The big ramp, top first, while Pip turns back at the post; its foot last, when he
    // is walking away from it.
    {LevelDrag::kPipPast, 4850, 5017, 61, 5094, 426},
    {LevelDrag::kAfterPrevious, 0, 4867, 91, 5037, 462},
    {LevelDrag::kAfterPrevious, 0, 4757, 161, 4977, 498},
    {LevelDrag::kPipBackBelow, 4760, 4647, 71, 4917, 534},
    {LevelDrag::kAfterPrevious, 0, 4527, 121, 4853, 570},
    // Blue and yellow bridge the last gap while Pip crawls over the red.
    {LevelDrag::kPipPast, 7210, 7330, 138, 7431, 547},
    {LevelDrag::kAfterPrevious, 0, 7470, 88, 7491, 547},
};

// After the victory: Esc settles the won level (it is loaded afresh behind the pause
// menu), Esc again resumes, and one drag of the fresh cage leaves a mark in the sky, so
// that the map left behind tells a won level from a level never played.
constexpr int kPauseAfterVictoryFrames = 30;
constexpr int kResumeAfterVictoryFrames = 60;
constexpr int kMarkAfterVictoryFrames = 100;
constexpr LevelDrag kMark = {LevelDrag::kAfterPrevious, 0, 285, 632, 285, 300};

}  // namespace leveltest
