#pragma once
// A fresh Box2D world, game state and hand-driven clock for each test.
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "app/log.h"
#include "app/timer.h"
#include "app/view.h"
#include "game/camera.h"
#include "game/game_state.h"
#include "game/hero.h"
#include "game/particle_system.h"
#include "harness/fresh_physics.h"
#include "main/globals.h"
#include "menu/menu.h"
#include "platform/win32.h"
#include "render/renderer.h"
#include "world/block.h"
#include "world/connect_point.h"
#include "world/debug_physics_renderer.h"
#include "world/physics.h"
#include "world/structure.h"
#include "world/world_link.h"

namespace testworld {

inline int64_t gFakeNow = 0;
inline int64_t FakeCounter() { return gFakeNow; }

// Nanoseconds per second of the platform's counter.
constexpr double kCounterRate = 1e9;

// Moves the clock on and runs the frame timer, so the frame delta is `seconds`.
inline void AdvanceFrame(double seconds)
{
    gFakeNow += static_cast<int64_t>(seconds * kCounterRate);
    gTimer.Update();
}

// Moves the clock without a frame.
inline void AdvanceClock(double seconds)
{
    gFakeNow += static_cast<int64_t>(seconds * kCounterRate);
}

// A rectangular block of w x h cells whose top-left corner is at (x, y) world px,
// as its own registered structure in the map of whoever answers the world.
inline Block* AddRectBlock(float x, float y, int w, int h, uint32_t colour, int kind,
                           float angle = 0.0f)
{
    Structure* structure = new Structure;
    Block* block = new Block(structure, colour, x, y, kind);
    for (int j = 0; j < h; ++j) {
        for (int i = 0; i < w; ++i)
            (new ConnectPoint(block))->SetOffset(i * ConnectPoint::kWidth, j * ConnectPoint::kHeight);
    }
    const float right = static_cast<float>(w * ConnectPoint::kWidth);
    const float bottom = static_cast<float>(h * ConnectPoint::kHeight);
    block->AddBoundPoint(0.0f, 0.0f);
    block->AddBoundPoint(right, 0.0f);
    block->AddBoundPoint(right, bottom);
    block->AddBoundPoint(0.0f, bottom);
    gWorldLink->AddStructure(structure, angle);
    return block;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { ResetState(); }

    void TearDown() override
    {
        DeleteMap();
        gLog.logFile.close();
        std::remove(logPath.c_str());
        SetCounterSource(nullptr);
    }

    // Everything back to a fresh start: the clock, an empty log, no map, every global of
    // play state a new object and a new physics world. Each case of a table starts here.
    virtual void ResetState()
    {
        DeleteMap();
        gFakeNow = 1'000'000'000;
        SetCounterSource(FakeCounter);
        gTimer.Init();
        logPath = ::testing::TempDir() + "world_test_log_" + std::to_string(getpid()) + ".txt";
        gLog.logFile.close();
        std::string reason;
        EXPECT_TRUE(gLog.Init(reason, logPath.c_str())) << reason;
        gLog.screenLines.clear();

        ResetUpperLayers();
        harness::RebuildPhysics();
    }

    // What the world reaches above it: the game's globals and the renderer's queues.
    virtual void ResetUpperLayers()
    {
        ResetGlobals();
        ResetRenderer();
    }

    // Deletes the map's structures and blocks by hand, whatever state the test left.
    virtual void DeleteMap()
    {
        gGameState.grabbed = nullptr;
        gGameState.hovered = nullptr;
        DeleteStructures(gGameState.structures);
    }

    static void DeleteStructures(std::list<Structure*>& map)
    {
        for (Structure* structure : map) {
            structure->DestroyBody();
            for (Block* block : structure->blocks)
                delete block;
            delete structure;
        }
        map.clear();
    }

    // The renderer's settings and queues fresh, lines accepted as from a started
    // renderer; the fresh view in the 1024 x 768 preset with its camera range, the mouse
    // far off every block.
    static void ResetRenderer()
    {
        gRenderer.controls = {};
        gRenderer.queues = {};
        gRenderer.queues.lineReady = true;
        gView.backBufferWidth = 1024;
        gView.backBufferHeight = 768;
        gView.aspect = 1.3333334f;
        gView.cameraMaxX = 7168.0f;
    }

    // Lines the log wrote to its file, and to the screen.
    std::string LogFile() const { return ReadFile(logPath); }
    static int ScreenCount(const std::string& text)
    {
        int count = 0;
        for (const LogEntry& entry : gLog.screenLines)
            count += entry.text.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    static int Occurrences(const std::string& haystack, const std::string& needle)
    {
        int count = 0;
        for (size_t at = haystack.find(needle); at != std::string::npos;
             at = haystack.find(needle, at + needle.size()))
            ++count;
        return count;
    }

    static b2Body* HeroBody() { return gPhysics.heroBodies.back(); }
    static Physics::ShapeData* HeroData() { return gPhysics.shapeData.back(); }
    static Hero* TheHero() { return HeroData()->hero; }

    // Runs the physics step `frames` times at 60 frames a second.
    static void StepFrames(int frames, double seconds = 1.0 / 60.0)
    {
        for (int i = 0; i < frames; ++i) {
            AdvanceFrame(seconds);
            gPhysics.Step();
        }
    }

    std::string logPath;
};

}  // namespace testworld
