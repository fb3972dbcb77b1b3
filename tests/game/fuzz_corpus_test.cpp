// Replays the block-state and scene fuzzers' corpora through the game's loaders: every
// file either loads, survives play and reads back after saving, or changes nothing.
#include <filesystem>

#include "tests/support/block_files_fixture.h"
#include "tests/support/corpus_replay.h"
#include "tools/fuzz/block_map_play.h"
#include "tools/fuzz/scene_play.h"

using namespace blocktest;

namespace {

namespace fs = std::filesystem;

class FuzzCorpusTest : public BlockFilesTest {};

TEST_F(FuzzCorpusTest, EveryBlockStateFileLoadsWholeOrNotAtAll)
{
    corpustest::ReplayCorpus("block_state", [&](const fs::path& file) {
        gGameState.ReleaseMap();
        // A known two-block row gives a refused load something it must leave untouched.
        AddRow(2, 300, 400);
        const std::string before = SavedText();
        // The corpus file is copied over GameState.pzl, the name LoadBlocks is given.
        fs::copy_file(file, MapPath("GameState.pzl"), fs::copy_options::overwrite_existing);
        if (!gGameState.LoadBlocks("GameState.pzl")) {
            EXPECT_EQ(SavedText(), before);
            // false and true tell ReplayCorpus whether this file loaded.
            return false;
        }
        blockfuzz::PlayWithMap();
        EXPECT_TRUE(blockfuzz::SavesAndReadsBack());
        return true;
    });
}

TEST_F(FuzzCorpusTest, EverySceneFileLoadsWholeOrNotAtAll)
{
    // The written text of empty layers is what a refused scene must leave behind.
    const std::string empty = WriteSceneLayers(EmptySceneLayers());
    corpustest::ReplayCorpus("scene_file", [&](const fs::path& file) {
        // The layers are reset before each file, so one file's scene cannot carry into the next
        // comparison.
        gGameState.layerRoots = EmptySceneLayers();
        fs::copy_file(file, MapPath("fuzz.pzl"), fs::copy_options::overwrite_existing);
        if (!gGameState.LoadScene("fuzz.pzl", 0.0f, true)) {
            EXPECT_EQ(WriteSceneLayers(gGameState.layerRoots), empty);
            return false;
        }
        scenefuzz::PlayWithScene();
        EXPECT_TRUE(scenefuzz::SavesAndReadsBack());
        return true;
    });
}

}  // namespace
