#pragma once
// The shipped level in a temporary game folder, played as the main loop plays it on a
// script timed in frames: a fixed step of 1/60 s a pass after the first, whose clock has
// not moved yet (physics, particles, level flow, at most one window message through the
// window procedure, camera), with every block held in place as the game starts.
#include <filesystem>
#include <vector>

#include "app/view.h"
#include "main/window_proc.h"
#include "game/camera.h"
#include "tests/support/block_files_fixture.h"
#include "tests/support/level_solution.h"

namespace leveltest {

constexpr double kFrameSeconds = 1.0 / 60.0;
// The smallest display preset, "SkyMender-800x600": the screen is 1024 units wide in it
// as in every 4:3 preset, and it draws its frames quickest.
constexpr int kClientWidth = 800, kClientHeight = 600;

inline std::filesystem::path ShippedMap(const char* name)
{
    return std::filesystem::path(SKYMENDER_SOURCE_DIR) / "assets" / "blockstates" / name;
}

// One mouse message of a playthrough, at a client pixel of the window.
struct MouseEvent {
    int frame;
    UINT message;
    int x, y;
};

struct Playthrough {
    std::vector<MouseEvent> events;
    int victoryFrame = -1;
    int gameOvers = 0;
    std::vector<int> checkpoints;  // in the order Pip reached them
};

class LevelTest : public blocktest::BlockFilesTest {
protected:
    void SetUp() override
    {
        BlockFilesTest::SetUp();
        gView.backBufferWidth = gView.clientWidth = kClientWidth;
        gView.backBufferHeight = gView.clientHeight = kClientHeight;
    }

    // Loads a shipped map as the game does at start-up.
    bool LoadShipped(const char* name)
    {
        std::filesystem::copy_file(ShippedMap(name), MapPath(name), std::filesystem::copy_options::overwrite_existing);
        const bool loaded = gGameState.LoadBlocks(name);
        gGameState.anchorAll = true;
        return loaded;
    }

    // One pass of the main loop; a message, if any, is a mouse message at a client pixel.
    static void Frame(UINT message = 0, int x = 0, int y = 0, double seconds = kFrameSeconds)
    {
        testworld::AdvanceFrame(seconds);
        gPhysics.Step();
        gParticleSystem.Update();
        gGameState.Update();
        if (message != 0)
            WindowProc(nullptr, message, 0, MakeLParam(x, y));
        gCamera.Update();
    }

    static b2Vec2 Pip() { return 100.0f * HeroBody()->GetPosition(); }

    // Plays the loaded level with the solution's drags, each taken up when its trigger
    // holds, until the victory or the last frame; every mouse message goes at the client
    // pixel under its world point at that frame.
    static Playthrough Play(int lastFrame)
    {
        Playthrough play;
        size_t next = 0;
        int dragFrame = -1;  // frames into the current drag, -1 while waiting
        for (int frame = 0; frame <= lastFrame && play.victoryFrame < 0; ++frame) {
            UINT message = 0;
            float worldX = 0.0f, worldY = 0.0f;
            if (frame == kSkipCutSceneFrame || frame == kSkipCutSceneFrame + 1 || frame == kSkipCutSceneFrame + 2) {
                static const UINT kClick[] = {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP};
                message = kClick[frame - kSkipCutSceneFrame];
                worldX = gView.cameraX + kEmptySkyX;
                worldY = kEmptySkyY;
            } else if (next < std::size(kSolution)) {
                const LevelDrag& drag = kSolution[next];
                if (dragFrame < 0 && frame >= kFirstDragFrame && Triggered(drag))
                    dragFrame = 0;
                if (dragFrame >= 0)
                    message = DragStep(drag, dragFrame++, worldX, worldY);
                if (message == WM_LBUTTONUP) {
                    dragFrame = -1;
                    ++next;
                }
            }
            int x = 0, y = 0;
            if (message != 0) {
                const float pixelsPerUnit = static_cast<float>(kClientWidth) / static_cast<float>(gView.ViewWidth());
                x = static_cast<int>((worldX - gView.cameraX) * pixelsPerUnit + 0.5f);
                y = static_cast<int>(worldY * pixelsPerUnit + 0.5f);
                play.events.push_back({frame, message, x, y});
            }
            const int checkpoint = gGameState.checkpointIndex;
            const bool gameOver = gGameState.gameOver;
            Frame(message, x, y, frame == 0 ? 0.0 : kFrameSeconds);
            if (gGameState.checkpointIndex != checkpoint)
                play.checkpoints.push_back(gGameState.checkpointIndex);
            if (gGameState.gameOver && !gameOver)
                ++play.gameOvers;
            if (gGameState.victory)
                play.victoryFrame = frame;
        }
        return play;
    }

private:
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
