// Every file the game saves, written over what a killed save or a failing disk leaves.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/block_files_fixture.h"
#include "tests/support/block_state_texts.h"

using namespace blocktest;

namespace {

namespace fs = std::filesystem;

class SavedFilesTest : public BlockFilesTest {
protected:
    // The rectangle of the block-map texts, as a player would have built it.
    static void BuildRectangle()
    {
        gGameState.AddBlock(0, 4, 0, 732);
        gGameState.structures.back()->blocks.front()->SetColour(BlockColour::kGreen);
    }

    // The shipped level scene, loaded.
    std::string LoadShippedScene()
    {
        const std::string text =
            testworld::ReadFile(std::string(SKYMENDER_SOURCE_DIR) + "/assets/blockstates/SceneState11.pzl");
        WriteMap("SceneState11.pzl", text);
        EXPECT_TRUE(gGameState.LoadScene("SceneState11.pzl", 0.0f, false));
        return text;
    }
};

struct SavedKind {
    const char* file;
    bool scene;
};

// The block map saved from the level menu, a scene saved from the editor and the exit
// save.
const SavedKind kSavedKinds[] = {
    {"GameState.pzl", false},
    {"SceneState3.pzl", true},
    {"gamestate.db", false},
};

// A killed save leaves its temporary file behind; the next save of that file removes it
// and writes its own, so nothing of the longer one shows in the saved file.
TEST_F(SavedFilesTest, ASaveRemovesAKilledSavesTemporaryFileAndIsExact)
{
    for (const SavedKind& kind : kSavedKinds) {
        SCOPED_TRACE(kind.file);
        const std::string expected = kind.scene ? LoadShippedScene() : (BuildRectangle(), blocktext::kRectangle);
        WriteMap(std::string(kind.file) + ".k1LLed.part", expected + std::string(4096, '7') + "\n");

        if (kind.scene)
            gGameState.SaveScene(kind.file);
        else
            EXPECT_TRUE(gGameState.SaveBlocks(kind.file));

        EXPECT_EQ(ReadMap(kind.file), expected);
        EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
        gGameState.ReleaseMap();
    }
}

// A save that fails says why, in the system's words, and leaves the old file as it was.
// (The tests run as root, whom a read-only folder does not stop.)
TEST_F(SavedFilesTest, AFailedSaveGivesTheSystemsReasonAndKeepsTheOldFile)
{
    const fs::path folder = root / "assets" / "blockstates";
    const struct {
        const char* failure;
        std::function<void(const std::string& file)> prepare;
        bool noFileLeft;
        const char* reason;
    } failures[] = {
        {"the folder is a file",
         [&](const std::string&) {
             fs::remove_all(folder);
             std::ofstream(folder) << "a file";
         },
         false, "Not a directory"},
        {"no file can be opened", [&](const std::string& file) { WriteMap(file, "the old file"); },
         true, "Too many open files"},
    };
    for (const SavedKind& kind : kSavedKinds) {
        for (const auto& failure : failures) {
            SCOPED_TRACE(std::string(kind.file) + ", " + failure.failure);
            if (failure.noFileLeft && !kNoFileLeftRuns)
                continue;
            fs::remove_all(folder);
            fs::create_directories(folder);
            failure.prepare(kind.file);

            std::optional<NoFileLeft> noFileLeft;
            if (failure.noFileLeft)
                noFileLeft.emplace();
            if (kind.scene)
                gGameState.SaveScene(kind.file);
            else
                EXPECT_FALSE(gGameState.SaveBlocks(kind.file));
            noFileLeft.reset();

            EXPECT_EQ(Occurrences(LogFile(), std::string("Could not save gamestate file: ../assets/blockstates/") +
                                                 kind.file + ": " + failure.reason + "\n"),
                      1);
            if (fs::is_directory(folder)) {
                EXPECT_EQ(ReadMap(kind.file), "the old file");
                EXPECT_EQ(TemporaryFiles(), std::vector<std::string>{});
            }
        }
    }
    fs::remove_all(folder);
    fs::create_directories(folder);
}

}  // namespace
