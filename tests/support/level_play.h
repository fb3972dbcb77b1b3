#pragma once
// The shipped level in a temporary game folder, started as the game starts it (on its main
// menu, every block held in place) and played as the main loop plays it on a script timed
// in frames: a fixed step of 1/60 s a pass after the first, whose clock has not moved yet
// (physics, particles, level flow, menu fade, at most one window message through the
// window procedure, camera). The messages it sends are a script the built game can play.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/view.h"
#include "game/block_state_file.h"
#include "game/camera.h"
#include "main/window_proc.h"
#include "menu/menu.h"
#include "platform/fit_rect.h"
#include "tests/support/block_files_fixture.h"
#include "tests/support/level_solution.h"

namespace leveltest {

constexpr double kFrameSeconds = 1.0 / 60.0;
// The smallest display preset, "SkyMender-800x600": the screen is 1024 units wide in it
// as in every 4:3 preset, and it draws its frames quickest.
constexpr int kBackBufferWidth = 800, kBackBufferHeight = 600;

inline std::filesystem::path ShippedMap(const char* name)
{
    return std::filesystem::path(SKYMENDER_SOURCE_DIR) / "assets" / "blockstates" / name;
}

// Runs the build's tool (make_levels, make_scenes) to write its files into folder: its exit
// code, or -1 when it was not run. No shell reads the paths, so any folder's name will do.
inline int RunFileTool(const char* tool, const std::filesystem::path& folder)
{
    const char* build = std::getenv("SKYMENDER_BUILD_DIR");
    if (build == nullptr) {
        ADD_FAILURE() << "SKYMENDER_BUILD_DIR is not set";
        return -1;
    }
    std::string program = std::string(build) + "/tools/" + tool;
    std::string argument = folder.string();
    char* const argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0 ||
        waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The window's client area in its own pixels: the back buffer itself, or a larger
// desktop that a full-screen back buffer is scaled to fit.
struct WindowArea {
    int width = kBackBufferWidth, height = kBackBufferHeight;
};

// One window message of a playthrough: a key, or a mouse message at a pixel of the window.
struct PlayMessage {
    int frame;
    UINT message;
    WPARAM key;
    int x, y;
};

struct Playthrough {
    std::vector<PlayMessage> messages;
    int victoryFrame = -1;
    int lastFrame = -1;  // the last frame played
    int gameOvers = 0;
    std::vector<int> checkpoints;  // in the order Pip reached them, up to the victory
};

// A block map's blocks that are not in the other map: kind, colour and place.
inline std::vector<BlockStateFile::BlockRecord> BlocksNotIn(const BlockStateFile& map, const BlockStateFile& other)
{
    using Key = std::tuple<int, uint32_t, float, float>;
    std::map<Key, int> others;
    for (const auto& block : other.blocks)
        ++others[Key{block.kind, block.colour, block.x, block.y}];
    std::vector<BlockStateFile::BlockRecord> missing;
    for (const auto& block : map.blocks) {
        int& count = others[Key{block.kind, block.colour, block.x, block.y}];
        if (count > 0)
            --count;
        else
            missing.push_back(block);
    }
    return missing;
}

// A won level is loaded afresh when the next menu opens: the map then differs from the
// shipped level by the mark made after the victory and nothing else.
inline void ExpectTheFreshLevelWithTheMark(const BlockStateFile& map)
{
    BlockStateFile shipped;
    std::string error;
    ASSERT_TRUE(ParseBlockStateFile(testworld::ReadFile(ShippedMap(GameState::kLevelFile).string()), shipped, error))
        << error;
    EXPECT_EQ(map.blocks.size(), shipped.blocks.size());
    const auto moved = BlocksNotIn(map, shipped);
    ASSERT_EQ(moved.size(), 1u) << "not the fresh level with the mark";
    // The block's centre is where the mark's drag ends.
    EXPECT_NEAR(moved[0].x, kMark.toX - 15.0f, 3.0f);
    EXPECT_NEAR(moved[0].y, kMark.toY - 18.0f, 3.0f);
}

class LevelTest : public blocktest::BlockFilesTest {
protected:
    void SetUp() override
    {
        BlockFilesTest::SetUp();
        gView.backBufferWidth = gView.clientWidth = kBackBufferWidth;
        gView.backBufferHeight = gView.clientHeight = kBackBufferHeight;
    }

    // Loads a shipped map, every block held in place as the game starts.
    bool LoadShipped(const char* name)
    {
        std::filesystem::copy_file(ShippedMap(name), MapPath(name), std::filesystem::copy_options::overwrite_existing);
        const bool loaded = gGameState.LoadBlocks(name);
        gGameState.anchorAll = true;
        return loaded;
    }

    // The game's start: the level loaded and Pip put at its start, the intro done and
    // every block held, and the main menu opened.
    bool StartLikeTheGame()
    {
        if (!LoadShipped(GameState::kLevelFile))
            return false;
        gPhysics.ResetHero();
        gGameState.introDone = true;
        gMenu.Init();
        gMenu.Open(Menu::kMainMenu);
        return true;
    }

    // One pass of the main loop with a message, if any, as the platform hands it on: a
    // mouse message in back-buffer pixels.
    static void Frame(const PlayMessage* message = nullptr, const WindowArea& area = {},
                      double seconds = kFrameSeconds)
    {
        testworld::AdvanceFrame(seconds);
        gPhysics.Step();
        gParticleSystem.Update();
        gGameState.Update();
        gMenu.Update();
        if (message != nullptr) {
            const FitRect fit = FitInto(kBackBufferWidth, kBackBufferHeight, area.width, area.height);
            const bool key = message->message == WM_KEYDOWN || message->message == WM_KEYUP;
            WindowProc(nullptr, message->message, message->key,
                       key ? 0
                           : MakeLParam((message->x - fit.x) * kBackBufferWidth / fit.width,
                                        (message->y - fit.y) * kBackBufferHeight / fit.height));
        }
        gCamera.Update();
    }

    static b2Vec2 Pip() { return 100.0f * HeroBody()->GetPosition(); }

    // Plays the started game: "Start New Game", the click that ends the cut-scene, the
    // solution's drags, each taken up when its trigger holds, until the victory or the
    // last frame; after a victory, the mark. Every mouse message goes at the window pixel
    // nearest its screen or world point at its frame.
    static Playthrough Play(int lastFrame, const WindowArea& area = {})
    {
        Playthrough play;
        Player player{area, play};
        for (int frame = 0; frame <= lastFrame; ++frame) {
            player.frame = frame;
            const bool sent = player.Next();
            const int checkpoint = gGameState.checkpointIndex;
            const bool gameOver = gGameState.gameOver;
            Frame(sent ? &play.messages.back() : nullptr, area, frame == 0 ? 0.0 : kFrameSeconds);
            play.lastFrame = frame;
            if (gGameState.checkpointIndex != checkpoint && play.victoryFrame < 0)
                play.checkpoints.push_back(gGameState.checkpointIndex);
            if (gGameState.gameOver && !gameOver)
                ++play.gameOvers;
            if (gGameState.victory && play.victoryFrame < 0)
                play.victoryFrame = frame;
            if (player.Done())
                break;
        }
        return play;
    }

    // The map as the game would save it now.
    BlockStateFile MapNow()
    {
        BlockStateFile map;
        std::string error;
        EXPECT_TRUE(ParseBlockStateFile(SavedText(), map, error)) << error;
        return map;
    }

private:
    // Chooses the message of each frame.
    struct Player {
        const WindowArea& area;
        Playthrough& play;
        int frame = 0;
        size_t next = 0;     // the next drag of the solution
        int dragFrame = -1;  // frames into the current drag, -1 while waiting

        bool Done() const { return play.victoryFrame >= 0 && frame >= MarkFrame() + kDragFrames; }
        int MarkFrame() const { return play.victoryFrame + kMarkAfterVictoryFrames; }

        // Adds the frame's message, if it has one.
        bool Next()
        {
            if (frame >= kStartGameFrame && frame < kStartGameFrame + 3)
                return ClickStartNewGame(frame - kStartGameFrame);
            if (frame >= kSkipCutSceneFrame && frame < kSkipCutSceneFrame + 3)
                return AtWorld(kClick[frame - kSkipCutSceneFrame], gView.cameraX + kEmptySkyX, kEmptySkyY);
            if (play.victoryFrame >= 0)
                return AfterVictory();
            if (next >= std::size(kSolution))
                return false;
            const LevelDrag& drag = kSolution[next];
            if (dragFrame < 0 && frame >= kFirstDragFrame && Triggered(drag))
                dragFrame = 0;
            if (dragFrame < 0)
                return false;
            float x = 0.0f, y = 0.0f;
            const UINT message = DragStep(drag, dragFrame++, x, y);
            if (message == WM_LBUTTONUP) {
                dragFrame = -1;
                ++next;
            }
            return message != 0 && AtWorld(message, x, y);
        }

        bool AfterVictory()
        {
            const int since = frame - play.victoryFrame;
            if (since == kPauseAfterVictoryFrames || since == kResumeAfterVictoryFrames)
                return Key(WM_KEYDOWN, VK_ESCAPE);
            if (since == kPauseAfterVictoryFrames + 1 || since == kResumeAfterVictoryFrames + 1)
                return Key(WM_KEYUP, VK_ESCAPE);
            if (frame < MarkFrame())
                return false;
            float x = 0.0f, y = 0.0f;
            const UINT message = DragStep(kMark, frame - MarkFrame(), x, y);
            return message != 0 && AtWorld(message, x, y);
        }

        bool ClickStartNewGame(int step)
        {
            const auto button = std::find_if(gMenu.buttons.begin(), gMenu.buttons.end(),
                                             [](const Menu::Button& b) { return b.text == "Start New Game"; });
            EXPECT_NE(button, gMenu.buttons.end());
            if (button == gMenu.buttons.end())
                return false;
            return AtScreen(kClick[step], button->x + button->w / 2.0f, button->y + button->h / 2.0f);
        }

        bool Key(UINT message, WPARAM key)
        {
            play.messages.push_back({frame, message, key, 0, 0});
            return true;
        }

        bool AtWorld(UINT message, float x, float y) { return AtScreen(message, x - gView.cameraX, y); }

        // A point in screen units (the world view's, 768 high).
        bool AtScreen(UINT message, float x, float y)
        {
            const FitRect fit = FitInto(kBackBufferWidth, kBackBufferHeight, area.width, area.height);
            const float pixelsPerUnit = static_cast<float>(fit.height) / static_cast<float>(View::kHeight);
            play.messages.push_back({frame, message, 0, fit.x + static_cast<int>(x * pixelsPerUnit + 0.5f),
                                     fit.y + static_cast<int>(y * pixelsPerUnit + 0.5f)});
            return true;
        }

        static constexpr UINT kClick[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP};
    };

    static bool Triggered(const LevelDrag& drag)
    {
        const float vx = HeroBody()->GetLinearVelocity().x;
        switch (drag.trigger) {
        case LevelDrag::kPipPast:
            return Pip().x > drag.at;
        case LevelDrag::kPipBackBelow:
            return vx < 0.0f && Pip().x < drag.at;
        case LevelDrag::kAfterPrevious:
            break;
        }
        return true;
    }

    // A drag: over the block, press, carry it across at the sky's height, down to just
    // above its place, into its place, let it settle, release.
    static UINT DragStep(const LevelDrag& drag, int frame, float& x, float& y)
    {
        x = drag.toX;
        y = drag.toY;
        if (frame <= 1) {
            x = drag.fromX;
            y = drag.fromY;
            return frame == 0 ? WM_MOUSEMOVE : WM_LBUTTONDOWN;
        }
        if (frame == kDragFrames)
            return WM_LBUTTONUP;
        if (frame % 2 != 0)
            return 0;
        if (frame < kDragFrames * 3 / 10)
            y = drag.fromY;
        else if (frame < kDragFrames * 6 / 10)
            y = drag.toY - 50.0f;
        return WM_MOUSEMOVE;
    }
};

}  // namespace leveltest
