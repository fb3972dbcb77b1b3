#pragma once
// What the world asks of the layers above it, answered by the test itself: the map is a
// list, the modes and the checkpoint are fields, the events are written down. With these
// a world test runs the real physics world without the game, the menu or the renderer.
#include <cstdint>
#include <list>
#include <vector>

#include "world/line_sink.h"
#include "world/structure.h"
#include "world/world_link.h"

namespace testworld {

class StandInWorldLink final : public WorldLink {
public:
    struct Sparks {
        float x, y, angle;
    };

    const std::list<Structure*>& Structures() const override { return structures; }
    void AddStructure(Structure* structure, float angle) override { JoinMap(structures, structure, angle); }
    bool RemoveStructure(Structure* structure) override { return LeaveMap(structures, structure); }

    bool IsAnchorAll() const override { return anchorAll; }
    bool IsSpaceMode() const override { return spaceMode; }
    bool IsEditorMode() const override { return editorMode; }
    bool IsSandbox() const override { return sandbox; }
    bool IsGameOver() const override { return gameOver; }
    bool IsHovered(const Block* block) const override { return block == hovered; }
    bool IsGrabbed(const Structure* structure) const override { return structure == grabbed; }
    bool IsPhysicsPaused() const override { return physicsPaused; }
    float CheckpointX() const override { return checkpointX; }
    float CheckpointY() const override { return checkpointY; }

    // The world only hands its hero back up; a token stands for him.
    Hero* NewHero() override { return reinterpret_cast<Hero*>(&heroToken); }
    void DeleteHero(Hero*) override {}
    void UpdateHero(Hero*, const float*, const float*, float*, float*) override {}
    void SetHeroSurface(Hero*, int surface) override { heroSurface = surface; }

    void LostHero() override { ++lostHero; }
    void ReachedGoal() override { ++reachedGoal; }
    void SetCameraTarget(float x, float y) override
    {
        cameraTargetX = x;
        cameraTargetY = y;
    }
    void AddSparks(float x, float y, float angle) override { sparks.push_back({x, y, angle}); }
    void AddConvergingSparks(float x, float y, float angle) override { convergingSparks.push_back({x, y, angle}); }

    std::list<Structure*> structures;
    bool anchorAll = false, spaceMode = false, editorMode = false, sandbox = false, gameOver = false;
    bool physicsPaused = false;
    const Block* hovered = nullptr;
    const Structure* grabbed = nullptr;
    // Where the hero starts (px): the level's first checkpoint.
    float checkpointX = 200.0f, checkpointY = 620.0f;
    int heroSurface = -1;
    int lostHero = 0, reachedGoal = 0;
    float cameraTargetX = 0.0f, cameraTargetY = 0.0f;
    std::vector<Sparks> sparks, convergingSparks;

private:
    char heroToken = 0;
};

// Every block counts as in view; the lines are written down as they come.
class StandInLineSink final : public LineSink {
public:
    struct Line {
        float x1, y1, x2, y2;
        int textureRow;
        uint32_t colour;
    };

    bool IsBlockVisible(const Block*) const override { return true; }
    void AddSketchLine(float x1, float y1, float x2, float y2, int textureRow, uint32_t colour) override
    {
        lines.push_back({x1, y1, x2, y2, textureRow, colour});
    }
    void AddLine(float x1, float y1, float x2, float y2, uint32_t colour) override
    {
        lines.push_back({x1, y1, x2, y2, 0, colour});
    }
    void DrawPolygonOutline(const float* points, int count, uint32_t colour) override
    {
        for (int i = 0; i < count; ++i) {
            const int next = (i + 1) % count;
            AddLine(points[2 * i], points[2 * i + 1], points[2 * next], points[2 * next + 1], colour);
        }
    }

    std::vector<Line> lines;
};

}  // namespace testworld
