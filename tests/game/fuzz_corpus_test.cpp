// Replays the block-state fuzzer's corpus through the game's loader: every file either
// loads, survives play and reads back after saving, or changes nothing at all.
#include <filesystem>

#include "tests/support/block_files_fixture.h"
#include "tools/fuzz/block_map_play.h"

using namespace blocktest;

namespace {

class FuzzCorpusTest : public BlockFilesTest {};

TEST_F(FuzzCorpusTest, EveryCorpusFileLoadsWholeOrNotAtAll)
{
    const std::filesystem::path corpus = std::filesystem::path(SKYMENDER_SOURCE_DIR) / "tests" / "fuzz_corpus";
    int files = 0;
    int loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        const std::string name = entry.path().filename().string();
        gGameState.ReleaseMap();
        AddRow(2, 300, 400);
        const std::string before = SavedText();
        std::filesystem::copy_file(entry.path(), MapPath("GameState.pzl"),
                                   std::filesystem::copy_options::overwrite_existing);

        ++files;
        if (gGameState.LoadBlocks("GameState.pzl")) {
            ++loaded;
            blockfuzz::PlayWithMap();
            EXPECT_TRUE(blockfuzz::SavesAndReadsBack()) << name;
        } else {
            EXPECT_EQ(SavedText(), before) << name;
        }
    }
    // The corpus holds good maps as well as broken ones.
    EXPECT_GT(loaded, 0);
    EXPECT_LT(loaded, files);
}

}  // namespace
