// The game's one-time start: its eleven sounds on the real sound manager (OpenAL Soft's
// null driver, the composed files), its scene layers and its resting state.
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "audio/sound_manager.h"
#include "scene/scene_file.h"
#include "tests/support/gameplay_fixture.h"
#include "tests/support/start_up_sounds.h"

namespace {

namespace fs = std::filesystem;

// Each test runs on its own folders, with the built sound files copied into the run directory, and
// releases the sound manager before the fixture's own teardown.
class StartUpAssetsTest : public testplay::GameplayTest {
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        const char* build = std::getenv("SKYMENDER_BUILD_DIR");
        // The copy source comes from this variable; without it the test stops here rather than
        // running without sounds.
        ASSERT_NE(build, nullptr) << "SKYMENDER_BUILD_DIR is not set";
        UseOwnFolders();
        fs::copy(fs::path(build) / "assets" / "sounds", runDirectory / "assets" / "sounds");
    }

    void TearDown() override
    {
        gSoundManager.Release();
        GameplayTest::TearDown();
    }

    // The log's lines about sounds since the last call.
    std::vector<std::string> NewSoundLines()
    {
        // The log is flushed so the file read below holds every line written so far.
        gLog.logFile.flush();
        std::vector<std::string> lines;
        std::istringstream text(testworld::ReadFile(logPath));
        size_t index = 0;
        for (std::string line; std::getline(text, line); ++index) {
            // linesSeen holds the line count at the last call, so each call returns only the lines
            // written since.
            if (index < linesSeen)
                continue;
            // Only the message after the first ") " is kept, so the comparisons do not depend on
            // the start of the line.
            const std::string message = line.substr(line.find(") ") + 2);
            if (message.find("Ogg") != std::string::npos || message.find("sound") != std::string::npos)
                lines.push_back(message);
        }
        linesSeen = index;
        return lines;
    }

    static std::vector<int> SoundIds()
    {
        // The order here has to match kStartUpSounds, since the tests use one index for both: the
        // missing file's index is the id expected to be -1.
        const GameState& game = gGameState;
        return {game.gameOverSound,   game.ambientLoop,     game.toyLoop,         game.sandboxLoop,
                game.attachSounds[0], game.attachSounds[1], game.attachSounds[2], game.detachSounds[0],
                game.detachSounds[1], game.detachSounds[2], game.victorySound};
    }

    size_t linesSeen = 0;
};

}  // namespace

TEST_F(StartUpAssetsTest, EachMissingSoundLogsItsOwnLineAndTheRestOpen)
{
    // No file missing, then each in turn (its index in the opening order).
    const int kNoneMissing = -1;
    std::vector<int> cases{kNoneMissing};
    for (int i = 0; i < static_cast<int>(std::size(kStartUpSounds)); ++i)
        cases.push_back(i);
    const fs::path sounds = runDirectory / "assets" / "sounds";
    // The first case has no file missing; after it, each case moves one sound out of the folder.
    for (const int missing : cases) {
        const StartUpSound* sound = missing == kNoneMissing ? nullptr : &kStartUpSounds[missing];
        SCOPED_TRACE(sound ? sound->file : "none missing");
        if (sound)
            fs::rename(sounds / sound->file, runDirectory / sound->file);
        // The sound manager is released and opened again so each case hands out ids from the
        // start.
        gSoundManager.Release();
        ASSERT_TRUE(gSoundManager.Init());
        // This discards the manager's own start-up lines, so only those from the game's Init are
        // compared.
        NewSoundLines();
        gGameState.Init();

        std::vector<std::string> expected;
        if (sound) {
            // One missing file gives exactly two lines: the failed open, then that sound's own
            // failure line.
            expected = {std::string("Could not open Ogg file: ..\\assets\\sounds\\") + sound->file + ".",
                        sound->failureLine};
            fs::rename(runDirectory / sound->file, sounds / sound->file);
        }
        EXPECT_EQ(NewSoundLines(), expected);
        // Every other sound has a source of its own, handed out in the opening order.
        const std::vector<int> ids = SoundIds();
        int previous = -1;
        // The ids must rise in the opening order; the missing sound alone holds -1.
        for (int i = 0; i < static_cast<int>(ids.size()); ++i) {
            if (i == missing) {
                EXPECT_EQ(ids[i], -1);
                continue;
            }
            EXPECT_GT(ids[i], previous) << i;
            previous = ids[i];
        }
    }
}

TEST_F(StartUpAssetsTest, WithoutSoundEverySoundLogsItsLineAndStartUpGoesOn)
{
    // The manager was never opened here, so all 11 sounds fail, yet Init still finishes the intro
    // and holds the blocks.
    gGameState.Init();
    EXPECT_EQ(NewSoundLines(), AllStartUpSoundFailures());
    EXPECT_EQ(SoundIds(), std::vector<int>(std::size(kStartUpSounds), -1));
    EXPECT_TRUE(gGameState.introDone);
    EXPECT_TRUE(gGameState.anchorAll);
}

TEST_F(StartUpAssetsTest, WritesTheMissingLevelSceneAndRestsWithBlocksHeld)
{
    ASSERT_TRUE(gSoundManager.Init());
    gGameState.introDone = false;
    gGameState.tutorialIndex = -1;
    gGameState.Init();
    EXPECT_TRUE(gGameState.introDone);
    EXPECT_TRUE(gGameState.anchorAll);
    // Init leaves a tutorial index of -1 unchanged.
    EXPECT_EQ(gGameState.tutorialIndex, -1);

    // The scene file did not exist: the layers made here were written to it.
    SceneLayers written;
    std::string error;
    // The written file is read back with the scene reader itself; on failure its error is shown.
    ASSERT_TRUE(ReadSceneLayers(testworld::ReadFile((runDirectory / "assets" / "blockstates" /
                                                     "SceneState11.pzl").string()),
                                written, error))
        << error;
    for (int layer = 0; layer < kSceneLayerCount; ++layer) {
        SCOPED_TRACE(layer);
        EXPECT_EQ(written[layer]->sprite.ref.layer, layer);
        // Each root's stored layer number matches its index, and only layer 0 holds a picture,
        // sprite 0.
        EXPECT_EQ(written[layer]->children.size(), layer == 0 ? 1u : 0u);
    }
    ASSERT_EQ(written[0]->children.size(), 1u);
    EXPECT_EQ(written[0]->children[0]->sprite.ref.spriteIndex, 0);
    // The new picture waits in layer 0, neither selected nor dragged.
    ASSERT_NE(gGameState.newNode, nullptr);
    ASSERT_EQ(gGameState.layerRoots[0]->children.size(), 1u);
    EXPECT_EQ(gGameState.layerRoots[0]->children[0].get(), gGameState.newNode);
    EXPECT_FALSE(gGameState.newNode->selected);
    EXPECT_FALSE(gGameState.newNode->dragged);

    // A second start finds the file and takes its layers.
    gGameState.Init();
    // This time the file's layers are loaded, which clears newNode, and layer 0 still holds its
    // one picture.
    EXPECT_EQ(gGameState.newNode, nullptr);
    EXPECT_EQ(gGameState.layerRoots[0]->children.size(), 1u);
}
