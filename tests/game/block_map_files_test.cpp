/*
 * Tests GameState's SaveBlocks and LoadBlocks against text maps through the BlockFilesTest
 * fixture. ReadMap and WriteMap read and write files, and SavedText gives the text the current map
 * saves as. Maps are checked to save byte for byte and to come back unchanged after a load. Bad or
 * missing files must fail with no change to the map, the drag state, the checkpoint or the hero.
 * Failures are reported in the log and on screen. The heap limit on adding blocks is checked so
 * that a map built by clicking can always be read back.
 */
#include <functional>

#include "game/block_state_file.h"
#include "tests/support/block_files_fixture.h"
#include "tests/support/block_state_texts.h"

using namespace blocktest;
using namespace blocktext;

namespace {

class BlockMapFilesTest : public BlockFilesTest {};

TEST_F(BlockMapFilesTest, WritesTheRectangleByteForByte)
{
    // A green four-cell block at (0, 732) must save exactly as the kRectangle text.
    gGameState.AddBlock(0, 4, 0, 732);
    gGameState.structures.back()->blocks.front()->SetColour(BlockColour::kGreen);
    ASSERT_TRUE(gGameState.SaveBlocks("GameState.pzl"));
    EXPECT_EQ(ReadMap("GameState.pzl"), kRectangle);
}

TEST_F(BlockMapFilesTest, WritesWorldPositionsUnrotatedAndTheColourBlocksReport)
{
    // The pair is rotated by 0.7, yet the expected text gives world positions as if unrotated: the
    // second block sits at 10.5 + 30 = 40.5. The empty extra structure makes the structure count
    // 2, and the stone block is written with kind 0 where the normal one has 2.
    const std::vector<Block*> pair = AddRow(2, 10.5f, 20, 0.7f);
    pair[1]->kind = BlockKind::kStone;
    gGameState.AddStructure(new Structure, 0.0f);

    ASSERT_TRUE(gGameState.SaveBlocks("Sandbox.pzl"));
    EXPECT_EQ(ReadMap("Sandbox.pzl"),
              "2\n2\n"
              "0 0 10.5 20 2 4888395 \n0 0 0\n1 30 0\n2 30 36\n3 0 36\n-1\n"
              "1 0 40.5 20 0 4285361772 \n0 0 0\n1 30 0\n2 30 36\n3 0 36\n-1\n"
              "2\n0 0 0 0 1 1 1 1\n1 1 0 0 1 1 1 1\n"
              "0 -1 1 -1 -1\n1 0 -1 -1 -1\n");
}

TEST_F(BlockMapFilesTest, MapsComeBackAsTheyWereSaved)
{
    // Each case builds a map and records the text it saves as; the case then loads it back, runs
    // its check, and expects the same text to save again.
    const struct {
        const char* name;
        std::function<void()> build;
        std::function<void()> check;
    } cases[] = {
        {"stone block",
         [] { AddCellBlock(100, 100, 1, BlockColour::kStone, BlockKind::kStone); },
         [] {
             const Block* stone = gGameState.structures.front()->blocks.front();
             EXPECT_EQ(stone->kind, BlockKind::kStone);
             EXPECT_EQ(stone->colour, BlockColour::kBlue);
             // The stored colour stays blue while GetColour reports the stone colour.
             EXPECT_EQ(stone->GetColour(), BlockColour::kStone);
         }},
        {"more than six digits",
         [] { AddCellBlock(1234.567f, 20); },
         [] { EXPECT_EQ(gGameState.structures.front()->blocks.front()->GetWorldX(), 1234.57f); }},
        {"empty map", [] {}, [] { EXPECT_TRUE(gGameState.structures.empty()); }},
        {"structure without blocks",
         [] {
             gGameState.AddStructure(new Structure, 0.0f);
             AddCellBlock(50, 50);
         },
         [] {
             ASSERT_EQ(gGameState.structures.size(), 2u);
             EXPECT_TRUE(gGameState.structures.front()->blocks.empty());
             EXPECT_NE(gGameState.structures.front()->body, nullptr);
         }},
        {"welded group",
         [] { AddRow(3, 0, 696, 0.3f); },
         [] {
             ASSERT_EQ(gGameState.structures.size(), 1u);
             const Structure* group = gGameState.structures.front();
             // After the reload the welded row is unrotated, and its origin is the first block's
             // position.
             EXPECT_EQ(group->body->GetAngle(), 0.0f);
             EXPECT_EQ(group->originX, 0.0f);
             EXPECT_EQ(group->originY, 696.0f);
             const Block* middle = *std::next(group->blocks.begin());
             EXPECT_EQ(middle->cells[0]->left, group->blocks.front()->cells[0]);
             EXPECT_EQ(middle->cells[0]->right, group->blocks.back()->cells[0]);
             EXPECT_NE(middle->shape, nullptr);
         }},
        {"slopes", [] { for (int type = 0; type < 5; ++type) gGameState.AddBlock(type, 3, 200.0f * type, 300); },
         [] { EXPECT_EQ(gGameState.structures.size(), 5u); }},
    };
    for (const auto& c : cases) {
        gGameState.ReleaseMap();
        c.build();
        const std::string saved = SavedText();
        ASSERT_TRUE(gGameState.LoadBlocks("snapshot.db")) << c.name;
        c.check();
        EXPECT_EQ(SavedText(), saved) << c.name;
    }
}

// An empty map is three zeros, as the game saves it and as the writer formats it, and
// reads back as empty.
TEST_F(BlockMapFilesTest, EmptyMapIsThreeZeros)
{
    // The game's save and the formatter both write "0\n0\n0\n"; structureCount is set to 7 first
    // to show that parsing overwrites it.
    for (const std::string& text : {SavedText(), FormatBlockStateFile(BlockStateFile())})
        EXPECT_EQ(text, "0\n0\n0\n");
    BlockStateFile file;
    file.structureCount = 7;
    std::string error;
    ASSERT_TRUE(ParseBlockStateFile("0\n0\n0\n", file, error)) << error;
    EXPECT_EQ(file.structureCount, 0u);
    EXPECT_TRUE(file.blocks.empty());
    EXPECT_TRUE(file.cells.empty());
}

TEST_F(BlockMapFilesTest, EveryStoredLinkComesBackStoneCellsIncluded)
{
    // Stone-stone and stone-normal seams: welding in play never makes these from the
    // stone side, but the level's author may, and a reload must not lose them.
    const std::vector<Block*> row = AddRow(3, 100, 100);
    // Blocks sit at x = 100, 130 and 160: the seam at 130 has stone on both sides and the seam at
    // 160 has stone on the left only.
    row[0]->kind = BlockKind::kStone;
    row[1]->kind = BlockKind::kStone;
    WriteMap("GameState.pzl", SavedText());
    gGameState.ReleaseMap();
    ClearParticles();

    ASSERT_TRUE(gGameState.LoadBlocks("GameState.pzl"));
    const std::list<Block*>& blocks = gGameState.structures.front()->blocks;
    const std::vector<Block*> loaded(blocks.begin(), blocks.end());
    EXPECT_EQ(loaded[0]->cells[0]->right, loaded[1]->cells[0]);
    EXPECT_EQ(loaded[1]->cells[0]->left, loaded[0]->cells[0]);
    EXPECT_EQ(loaded[1]->cells[0]->right, loaded[2]->cells[0]);
    EXPECT_EQ(loaded[2]->cells[0]->left, loaded[1]->cells[0]);
    // Sparks along each seam from its normal side only.
    ExpectPoints(SparkMeetingPoints(), SeamPoints({160, 100}, {0, 4}));
}

TEST_F(BlockMapFilesTest, WeldedSeamsSparkFromBothSidesOnLoad)
{
    AddRow(2, 100, 100);
    WriteMap("GameState.pzl", SavedText());
    ClearParticles();
    ASSERT_TRUE(gGameState.LoadBlocks("GameState.pzl"));
    // Both blocks are normal, so the one seam at x = 130 is expected twice, once from each side.
    std::vector<b2Vec2> expected = SeamPoints({130, 100}, {0, 4});
    const std::vector<b2Vec2> fromRight = SeamPoints({130, 100}, {0, 4});
    expected.insert(expected.end(), fromRight.begin(), fromRight.end());
    ExpectPoints(SparkMeetingPoints(), expected);
}

TEST_F(BlockMapFilesTest, LoadStartsAfreshAtTheFirstCheckpointWithNoDrag)
{
    Block* block = AddCellBlock(100, 100);
    gGameState.hovered = block;
    gGameState.grabbed = block->structure;
    gGameState.dragState = GameState::kDragging;
    gGameState.checkpointIndex = 3;
    // A hover, grab, drag, checkpoint and hero state are set up first, all of which a successful
    // load must reset.
    TheHero()->jumpCharge = 7.0f;
    HeroBody()->SetTransform(b2Vec2(50, 5), 0);
    WriteMap("GameState.pzl", kRectangle);

    ASSERT_TRUE(gGameState.LoadBlocks("GameState.pzl"));
    EXPECT_EQ(gGameState.hovered, nullptr);
    EXPECT_EQ(gGameState.grabbed, nullptr);
    EXPECT_EQ(gGameState.dragState, 0);
    EXPECT_EQ(gGameState.checkpointIndex, 0);
    // The hero's jump charge goes back to a fresh Hero's value, and its body goes to the first
    // checkpoint; body positions are in metres, and times 100 give pixels.
    EXPECT_EQ(TheHero()->jumpCharge, Hero().jumpCharge);
    EXPECT_NEAR(HeroBody()->GetPosition().x * 100, gGameState.CheckpointX(), 1e-3);
    EXPECT_NEAR(HeroBody()->GetPosition().y * 100, gGameState.CheckpointY(), 1e-3);
    ASSERT_EQ(gGameState.structures.size(), 1u);
    // One shape and one body remain, so the old map's shapes and bodies were dropped rather than
    // kept alongside the new ones.
    EXPECT_EQ(gPhysics.blockShapes.size(), 1u);
    EXPECT_EQ(gPhysics.structureBodies.size(), 1u);
}

TEST_F(BlockMapFilesTest, ReleasedMapLeavesNothingPointingIntoIt)
{
    const std::vector<Block*> row = AddRow(2, 300, 400);
    gGameState.hovered = row[0];
    gGameState.grabbed = row[0]->structure;
    gGameState.dragState = GameState::kDragging;
    // After release, nothing may still point into the map: the structure and physics lists are
    // empty, and hover, grab and drag are cleared.
    gGameState.ReleaseMap();
    EXPECT_TRUE(gGameState.structures.empty());
    EXPECT_TRUE(gPhysics.blockShapes.empty());
    EXPECT_TRUE(gPhysics.structureBodies.empty());
    EXPECT_EQ(gGameState.hovered, nullptr);
    EXPECT_EQ(gGameState.grabbed, nullptr);
    EXPECT_EQ(gGameState.dragState, 0);
}

TEST_F(BlockMapFilesTest, BadFileChangesNothing)
{
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"truncated", std::string(kRectangle).substr(0, 60)},
        {"structure index out of range", WithLine(kRectangle, 3, "0 1 0 732 2 4888395 ")},
        {"link index out of range", WithLine(kRectangle, 17, "3 2 4 -1 -1")},
        {"not a number", WithLine(kRectangle, 5, "1 1e 0")},
        {"2 vertices", RectangleWithTwoVertices()},
        {"9 vertices", RectangleWithNineVertices()},
        {"one-sided link", WithLine(kRectangle, 15, "1 -1 2 -1 -1")},
        {"link across structures", LinkAcrossStructures()},
    };
    const std::vector<Block*> row = AddRow(2, 300, 400);
    Block* hovered = AddCellBlock(700, 400);
    gGameState.hovered = hovered;
    gGameState.grabbed = row[0]->structure;
    gGameState.dragState = GameState::kDragging;
    gGameState.checkpointIndex = 2;
    const Hero* hero = TheHero();
    TheHero()->jumpCharge = 7.0f;
    HeroBody()->SetTransform(b2Vec2(50, 5), 0);
    // Copies the pointers so that a failed load can be checked to keep the very same structures,
    // not rebuilt ones.
    const std::list<Structure*> structures = gGameState.structures;
    const std::string before = SavedText();

    for (const auto& c : cases) {
        WriteMap("GameState.pzl", c.text);
        EXPECT_FALSE(gGameState.LoadBlocks("GameState.pzl")) << c.name;
        EXPECT_EQ(gGameState.structures, structures) << c.name;
        EXPECT_EQ(SavedText(), before) << c.name;
        EXPECT_EQ(gPhysics.blockShapes.size(), 3u) << c.name;
        EXPECT_EQ(gGameState.hovered, hovered) << c.name;
        EXPECT_EQ(gGameState.grabbed, row[0]->structure) << c.name;
        EXPECT_EQ(gGameState.dragState, 1) << c.name;
        EXPECT_EQ(gGameState.checkpointIndex, 2) << c.name;
        // The hero object itself must not be replaced by a failed load.
        EXPECT_EQ(TheHero(), hero) << c.name;
        EXPECT_EQ(TheHero()->jumpCharge, 7.0f) << c.name;
        EXPECT_EQ(HeroBody()->GetPosition(), b2Vec2(50, 5)) << c.name;
    }
    const std::string log = LogFile();
    // Each failure logs the path followed by a reason, once per case.
    EXPECT_EQ(Occurrences(log, "Could not load gamestate file: ../assets/blockstates/GameState.pzl: "),
              static_cast<int>(std::size(cases)));
}

TEST_F(BlockMapFilesTest, MissingFileIsLoggedAndChangesNothing)
{
    AddCellBlock(100, 100);
    const std::string before = SavedText();
    EXPECT_FALSE(gGameState.LoadBlocks("Sandbox.pzl"));
    EXPECT_EQ(SavedText(), before);
    // A missing file is logged with the path and a line end straight after it, with no reason
    // appended.
    EXPECT_EQ(Occurrences(LogFile(), "Could not load gamestate file: ../assets/blockstates/Sandbox.pzl\n"), 1);
}

TEST_F(BlockMapFilesTest, SaveReplacesTheFileWhole)
{
    WriteMap("GameState.pzl", kRectangle);
    AddCellBlock(100, 100);
    ASSERT_TRUE(gGameState.SaveBlocks("GameState.pzl"));
    EXPECT_EQ(ReadMap("GameState.pzl"), SavedText());
    // Saving over an old map leaves exactly two entries in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(MapPath("")), {}), 2);    // and the snapshot
}

TEST_F(BlockMapFilesTest, FailedSaveKeepsTheOldFileAndSaysSo)
{
    WriteMap("GameState.pzl", kRectangle);
    AddCellBlock(100, 100);
    // The no-space case runs only where NoFileLeft can be set up; while it is alive the save
    // fails, the old map stays intact, and the screen shows the failure once.
    if (kNoFileLeftRuns) {
        {
            const NoFileLeft noFileLeft;
            EXPECT_FALSE(gGameState.SaveBlocks("GameState.pzl"));
        }
        EXPECT_EQ(ReadMap("GameState.pzl"), kRectangle);
        EXPECT_EQ(ScreenCount("Could not save gamestate file: ../assets/blockstates/GameState.pzl"), 1);
    }

    // Without the assets folder there is nowhere to write, so the save must fail.
    std::filesystem::remove_all(root / "assets");
    EXPECT_FALSE(gGameState.SaveBlocks("gamestate.db"));
}

// The block menu puts every new block at the same spot of the view, where blocks held in
// place would heap up with every click: there the adding stops, says why on screen, and
// the map saved loads again. Elsewhere blocks are still added.
TEST_F(BlockMapFilesTest, NewBlocksHeapUpNoHigherThanAMapMayHold)
{
    const char* const refusal = "No room for a new block here. Drag some blocks away or move the view.";
    const struct {
        int type, n;
    } shapes[] = {{0, 1}, {0, 4}, {3, 3}, {2, 2}};
    // Forty clicks at one spot cycle through four shapes: 8 blocks are taken, and each of the 32
    // refusals shows on screen and in the log.
    for (int click = 0; click < 40; ++click)
        gGameState.AddBlock(shapes[click % 4].type, shapes[click % 4].n, 500, 300);
    EXPECT_EQ(gGameState.structures.size(), 8u);
    EXPECT_EQ(ScreenCount(refusal), 32);
    EXPECT_EQ(Occurrences(LogFile(), refusal), 32);

    BlockStateFile file;
    std::string error;
    // The heap that the refusals allow must still parse as a valid map.
    EXPECT_TRUE(ParseBlockStateFile(SavedText(), file, error)) << error;

    // A different spot still takes blocks.
    gGameState.AddBlock(0, 1, 500, 400);
    EXPECT_EQ(gGameState.structures.size(), 9u);
}

}  // namespace
