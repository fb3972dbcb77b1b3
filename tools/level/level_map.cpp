// The level, left to right, each stretch where its tutorial window opens. Pip walks on
// his own and turns back at walls; a pit lies before every obstacle after the first, so
// a Pip who gets it wrong falls out and tries again from his checkpoint. The first one,
// the tower, stands on the start's own ground: Pip, freed, walks up to it as its tip
// opens and turns back, so the player has time to read it and build the ramp.
#include "tools/level/level_map.h"

#include <algorithm>
#include <cmath>

#include "app/view.h"
#include "tools/level/level_builder.h"
#include "world/block.h"
#include "world/block_colours.h"

namespace {

using namespace level;
namespace Colour = BlockColour;

constexpr int kGhost = BlockKind::kGhost;
constexpr int kNormal = BlockKind::kNormal;
constexpr float kScreenBottom = View::kHeight;

int Cells(float from, float to)
{
    return static_cast<int>(std::lround((to - from) / kCell));
}

// An island of stone ground from x0 to x1 under a top at y, three rows deep or down past
// the bottom of the screen, or as many rows as given.
void Ground(float x0, float x1, float top, int rows = 0)
{
    if (rows == 0)
        rows = std::min(3, static_cast<int>(std::ceil((kScreenBottom - top) / kRow)));
    StoneGround(x0, top, Cells(x0, x1), rows);
}

// The same with a run of coloured blocks in its top row.
void GroundWithRun(float x0, float x1, float top, float runX0, float runX1, uint32_t colour, int rows = 3)
{
    StoneRow(x0, top, Cells(x0, runX0));
    Row(runX0, top, Cells(runX0, runX1), colour);
    StoneRow(runX1, top, Cells(runX1, x1));
    Ground(x0, x1, top + kRow, rows - 1);
}

// Checkpoint 0 is (200, 620): Pip stands on ground at 650, shut in by yellow blocks.
void Start()
{
    Ground(0, 720, 650);
    Block* cage = Put(kRectangle, 4, 90, 506, Colour::kYellow, kNormal);
    Put(kRectangle, 3, 210, 506, Colour::kYellow, kNormal);
    for (float y : {542.0f, 578.0f, 614.0f}) {
        Put(kRectangle, 1, 90, y, Colour::kYellow, kNormal);
        Put(kRectangle, 1, 270, y, Colour::kYellow, kNormal);
    }
    Weld(cage);
}

// A stone tower four rows above the ground; the slopes to ramp over it float in the sky
// as ghosts. Checkpoint 1 (839, 519) is on the plateau behind it.
void Tower()
{
    for (float y = 506; y < kScreenBottom; y += kRow)
        Put(kRectangle, 2, 720, y, Colour::kBlue, BlockKind::kStone);
    Ground(780, 1440, 549);
    Put(kUpThenFlat, 3, 340, 90, Colour::kYellow, kGhost);
    Put(kUpThenFlat, 3, 470, 40, Colour::kBlue, kGhost);
    Put(kUpThenFlat, 3, 610, 120, Colour::kYellow, kGhost);
    Put(kUpThenFlat, 3, 760, 60, Colour::kBlue, kGhost);
    Put(kRectangle, 2, 880, 160, Colour::kYellow, kGhost);
}

// A green run-up, fast enough to clear the pit behind it onto lower ground; red then
// slows Pip down on the way to a gap that the floating yellow and blue blocks bridge.
void GreenRedYellowBlue()
{
    GroundWithRun(1440, 1740, 549, 1440, 1740, Colour::kGreen);
    GroundWithRun(1890, 2430, 640, 2130, 2310, Colour::kRed);
    Put(kRectangle, 2, 2300, 110, Colour::kYellow, kNormal);
    Put(kRectangle, 2, 2440, 160, Colour::kBlue, kNormal);
}

// A white run-up too short to jump the pit up onto the ledge behind it, and a white
// block to lengthen it.
void White()
{
    GroundWithRun(2560, 2880, 640, 2820, 2880, Colour::kWhite);
    Put(kRectangle, 2, 2900, 450, Colour::kWhite, kNormal);
    GroundWithRun(3060, 3700, 532, 3150, 3600, Colour::kGreen);
}

// Open play: a gap to bridge (checkpoint 2, 3873), a pit that a slope turns into a step
// up onto the next ledge (checkpoint 3, 4497), and down to checkpoint 4 (4741).
void OpenPlay()
{
    Put(kRectangle, 2, 3600, 120, Colour::kGreen, kNormal);
    Put(kRectangle, 2, 3740, 60, Colour::kRed, kNormal);
    Ground(3830, 4230, 545);
    Put(kUpThenFlat, 3, 4280, 90, Colour::kBlue, kNormal);
    Ground(4325, 4620, 509);
    Ground(4620, 4890, 585);
}

// The big ramp: a stone post at the edge of a wide pit turns Pip back until a ramp of
// five slopes, floating above as ghosts, takes him over it up onto the far ledge.
// Checkpoint 5 (5700, 37) is a perch in the sky above that ledge.
void BigRamp()
{
    Put(kRectangle, 1, 4890, 549, Colour::kBlue, BlockKind::kStone);
    Ground(4890, 4920, 585);
    Put(kUpThenFlat, 3, 4470, 100, Colour::kYellow, kGhost);
    Put(kUpThenFlat, 3, 4590, 50, Colour::kBlue, kGhost);
    Put(kUpThenFlat, 3, 4700, 140, Colour::kYellow, kGhost);
    Put(kUpThenFlat, 3, 4810, 70, Colour::kBlue, kGhost);
    Put(kUpThenFlat, 3, 4960, 40, Colour::kYellow, kGhost);
    Put(kRectangle, 2, 5080, 30, Colour::kBlue, kGhost);
    GroundWithRun(5130, 6000, 405, 5190, 5940, Colour::kGreen, 3);
    Ground(5610, 5850, 67, 2);
}

// Down to checkpoint 6 (6401, 620), a stone ramp up to checkpoint 7 (7151, 499), and a
// red stretch on the way to the last gap to bridge before the goal.
void Finish()
{
    GroundWithRun(5580, 6820, 650, 6000, 6790, Colour::kGreen);
    StoneRampUp(6820, 529 + 4 * kRow, 4);
    Ground(6820, 7400, 673);
    GroundWithRun(7090, 7400, 529, 7240, 7360, Colour::kRed);
    Put(kRectangle, 2, 7300, 120, Colour::kBlue, kNormal);
    Put(kRectangle, 2, 7440, 70, Colour::kYellow, kNormal);
    Ground(7530, 7800, 529, 4);
    Put(kRectangle, 1, 7650, 493, Colour::kBlue, BlockKind::kGoal);
}

}  // namespace

void BuildLevel()
{
    Start();
    Tower();
    GreenRedYellowBlue();
    White();
    OpenPlay();
    BigRamp();
    Finish();
}

// Pip walks to and fro between two stone posts over white, green and red ground, under
// two shelves holding every block shape in every colour, beside a yellow and blue arch.
void BuildSandbox()
{
    const float kPosts[] = {0, 1290};
    for (float x : kPosts) {
        for (float y = 506; y < 650; y += kRow)
            Put(kRectangle, 1, x, y, Colour::kBlue, BlockKind::kStone);
    }
    Put(kRectangle, 3, 420, 650, Colour::kWhite, kNormal);
    Put(kRectangle, 4, 630, 650, Colour::kGreen, kNormal);
    Put(kRectangle, 3, 930, 650, Colour::kRed, kNormal);
    StoneRow(0, 650, Cells(0, 420));
    StoneRow(510, 650, Cells(510, 630));
    StoneRow(750, 650, Cells(750, 930));
    StoneRow(1020, 650, Cells(1020, 2400));
    Ground(0, 2400, 686);

    const uint32_t kColours[] = {Colour::kGreen, Colour::kRed, Colour::kWhite, Colour::kYellow, Colour::kBlue};
    const struct {
        float x, y;
        int firstColour;
    } kShelves[] = {{360, 430, 0}, {480, 250, 2}};
    for (const auto& shelf : kShelves) {
        StoneRow(shelf.x, shelf.y, 25);
        for (int shape = 0; shape < 5; ++shape) {
            Put(shape, 3, shelf.x + 15 + 150 * shape, shelf.y - kRow, kColours[(shelf.firstColour + shape) % 5],
                kNormal);
        }
    }

    Block* arch = Put(kRectangle, 4, 1530, 542, Colour::kYellow, kNormal);
    for (float y : {578.0f, 614.0f}) {
        Put(kRectangle, 1, 1530, y, Colour::kBlue, kNormal);
        Put(kRectangle, 1, 1620, y, Colour::kBlue, kNormal);
    }
    Put(kUpThenFlat, 2, 1470, 542, Colour::kBlue, kNormal);
    Put(kFlatThenDown, 2, 1650, 542, Colour::kBlue, kNormal);
    Weld(arch);
}
