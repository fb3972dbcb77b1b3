#pragma once
// The world fixture with the world's upward interfaces answered by the test: a real
// Box2D world, and no game, menu or renderer behind it.
#include <box2d/b2_math.h>

#include <vector>

#include "tests/support/world_fixture.h"
#include "tests/support/world_stand_ins.h"

namespace testworld {

class StandInWorldTest : public WorldTest {
protected:
    void SetUp() override
    {
        // The heroes of a world made before go back through the link that made them.
        gPhysics.Release();
        gWorldLink = &link;
        gLineSink = &lineSink;
        WorldTest::SetUp();
    }

    void TearDown() override
    {
        WorldTest::TearDown();
        // The heroes go back through the stand-in that made them.
        gPhysics.Release();
        gWorldLink = gameLink;
        gLineSink = renderer;
    }

    void ResetUpperLayers() override
    {
        link = StandInWorldLink();
        lineSink = StandInLineSink();
    }

    void DeleteMap() override { DeleteStructures(link.structures); }

    // Where the world threw its sparks: the points the converging sparks of a link run
    // to, and those the sparks of an unlink fly from, one for each throw.
    std::vector<b2Vec2> ConvergingSparkPoints() const { return PointsOf(link.convergingSparks); }
    std::vector<b2Vec2> SparkPoints() const { return PointsOf(link.sparks); }
    bool NoSparks() const { return link.sparks.empty() && link.convergingSparks.empty(); }
    void ClearSparks()
    {
        link.sparks.clear();
        link.convergingSparks.clear();
    }
    // The ten throws along a seam: first + i * step.
    static std::vector<b2Vec2> SeamSparks(b2Vec2 first, b2Vec2 step)
    {
        std::vector<b2Vec2> points;
        for (int i = 0; i < 10; ++i)
            points.push_back(first + static_cast<float>(i) * step);
        return points;
    }

    StandInWorldLink link;
    StandInLineSink lineSink;

private:
    static std::vector<b2Vec2> PointsOf(const std::vector<StandInWorldLink::Sparks>& sparks)
    {
        std::vector<b2Vec2> points;
        for (const StandInWorldLink::Sparks& at : sparks)
            points.emplace_back(at.x, at.y);
        return points;
    }

    WorldLink* const gameLink = gWorldLink;
    LineSink* const renderer = gLineSink;
};

}  // namespace testworld
