#pragma once
// The world fixture plus what play needs: distinct sound ids read back from the sound
// manager, a clean menu, camera and key table, and a private folder for block maps.
#include <box2d/b2_body.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/key_table.h"
#include "app/view.h"
#include "audio/sound_manager.h"
#include "tests/support/world_fixture.h"
#include "world/block_colours.h"

namespace testplay {

// Source ids the game is given for its sounds; any distinct values serve.
enum SoundId : int {
    kAmbient = 11,
    kToy,
    kSandboxMusic,
    kGameOverSound,
    kVictorySound,
    kAttach0,
    kAttach1,
    kAttach2,
    kDetach0,
    kDetach1,
    kDetach2,
};

// A block map of one green four-cell rectangle at (0, 732), as the game writes it.
constexpr const char* kOneBlockMap =
    "1\n1\n0 0 0 732 2 4888395 \n0 0 0\n1 120 0\n2 120 36\n3 0 36\n-1\n4\n"
    "0 0 0 0 1 1 1 0\n1 0 30 0 1 1 0 0\n2 0 60 0 1 1 0 0\n3 0 90 0 1 1 0 1\n"
    "0 -1 1 -1 -1\n1 0 2 -1 -1\n2 1 3 -1 -1\n3 2 -1 -1 -1\n";

class GameplayTest : public testworld::WorldTest {
protected:
    void ResetState() override
    {
        LeaveOwnFolders();
        WorldTest::ResetState();
        GameState& game = gGameState;
        game.ambientLoop = kAmbient;
        game.toyLoop = kToy;
        game.sandboxLoop = kSandboxMusic;
        game.gameOverSound = kGameOverSound;
        game.victorySound = kVictorySound;
        for (int i = 0; i < 3; ++i) {
            game.attachSounds[i] = kAttach0 + i;
            game.detachSounds[i] = kDetach0 + i;
        }
        game.introDone = true;
        game.cutSceneStep = -1;
        gSoundManager.fades.clear();
        gSoundManager.restarts.clear();
        gView.lightingOn = true;
        gView.clientWidth = gView.backBufferWidth;
        gView.clientHeight = gView.backBufferHeight;
        // Far from every block the tests put down.
        gView.mouseX = 1000;
        gView.mouseY = 10;
        PutHero(100.0f, 100.0f);
    }

    void TearDown() override
    {
        WorldTest::TearDown();
        LeaveOwnFolders();
    }

    // Back to the test's working folder, the own one gone.
    void LeaveOwnFolders()
    {
        if (savedDirectory.empty())
            return;
        EXPECT_EQ(chdir(savedDirectory.c_str()), 0);
        std::filesystem::remove_all(runDirectory);
        savedDirectory.clear();
    }

    // Runs the rest of the test in a folder of its own, beside an empty block-map folder.
    void UseOwnFolders()
    {
        char cwd[PATH_MAX];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        savedDirectory = cwd;
        runDirectory = std::filesystem::path(::testing::TempDir()) /
                       ("play_" + std::to_string(getpid()) + "_" +
                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(runDirectory / "bin");
        std::filesystem::create_directories(runDirectory / "assets" / "blockstates");
        ASSERT_EQ(chdir((runDirectory / "bin").c_str()), 0);
    }

    void WriteMap(const char* name, const char* text) const
    {
        std::ofstream(runDirectory / "assets" / "blockstates" / name) << text;
    }

    static void PutHero(float x, float y)
    {
        b2Body* hero = HeroBody();
        hero->SetTransform(b2Vec2(x * 0.01f, y * 0.01f), 0.0f);
        hero->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    }

    // The mouse rests over the middle of a block, which is then hovered.
    static void HoverOver(const Block* block)
    {
        gGameState.OnMouseMove(static_cast<int>(block->GetWorldX()) + 15,
                               static_cast<int>(block->GetWorldY()) + 18);
    }

    // A new block from the block menu's maker: a one-cell (or longer) rectangle with its
    // top-left corner at (x, y), in a colour that does not anchor it.
    static Block* NewBlock(float x, float y, int cells = 1, uint32_t colour = BlockColour::kYellow)
    {
        gGameState.AddBlock(0, cells, x, y);
        Block* block = gGameState.structures.back()->blocks.front();
        block->SetColour(colour);
        return block;
    }

    // A welded row of one-cell normal blocks left to right from (x, y), in one structure.
    static std::vector<Block*> WeldedRow(float x, float y, int count, uint32_t colour = BlockColour::kYellow)
    {
        std::vector<Block*> row;
        for (int i = 0; i < count; ++i)
            row.push_back(NewBlock(x + 30.0f * i, y, 1, colour));
        // The last block welds the others to itself, one after the other.
        row.back()->structure->WeldNearest();
        return row;
    }

    static int Restarts(int id)
    {
        const auto found = gSoundManager.restarts.find(static_cast<unsigned>(id));
        return found == gSoundManager.restarts.end() ? 0 : found->second;
    }
    static int RestartsOf(int first, int count)
    {
        int total = 0;
        for (int id = first; id < first + count; ++id)
            total += Restarts(id);
        return total;
    }

    std::string savedDirectory;
    std::filesystem::path runDirectory;
};

}  // namespace testplay
