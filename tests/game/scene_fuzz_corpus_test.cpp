// Replays the scene fuzzer's corpus through the game's scene loader: every file either
// loads, survives the editor's walks and reads back after saving, or changes nothing.
#include <filesystem>

#include "tests/support/block_files_fixture.h"
#include "tools/fuzz/scene_play.h"

using namespace blocktest;

namespace {

class SceneFuzzCorpusTest : public BlockFilesTest {};

TEST_F(SceneFuzzCorpusTest, EveryCorpusFileLoadsWholeOrNotAtAll)
{
    const std::filesystem::path corpus = std::filesystem::path(SKYMENDER_SOURCE_DIR) / "tests" / "scene_fuzz_corpus";
    const std::string empty = WriteSceneLayers(EmptySceneLayers());
    int files = 0;
    int loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        const std::string name = entry.path().filename().string();
        gGameState.layerRoots = EmptySceneLayers();
        std::filesystem::copy_file(entry.path(), MapPath("fuzz.pzl"), std::filesystem::copy_options::overwrite_existing);

        ++files;
        if (gGameState.LoadScene("fuzz.pzl", 0.0f, true)) {
            ++loaded;
            scenefuzz::PlayWithScene();
            EXPECT_TRUE(scenefuzz::SavesAndReadsBack()) << name;
        } else {
            EXPECT_EQ(WriteSceneLayers(gGameState.layerRoots), empty) << name;
        }
    }
    // The corpus holds good scenes as well as broken ones.
    EXPECT_GT(loaded, 0);
    EXPECT_LT(loaded, files);
}

}  // namespace
