#pragma once
// Building welded groups and reading sparks, for the tests of links, welding, splitting
// and the block-map files. Use inside a testworld::WorldTest.
#include <box2d/b2_body.h>

#include <vector>

#include "game/game_state.h"
#include "game/particle_system.h"
#include "tests/support/world_fixture.h"
#include "world/block.h"
#include "world/block_colours.h"
#include "world/connect_point.h"
#include "world/structure.h"
#include "world/world_link.h"

namespace blocktest {

// A block of `cells` cells in a row, every side of every cell enabled, as its own
// registered structure.
inline Block* AddCellBlock(float x, float y, int cells = 1, uint32_t colour = BlockColour::kGreen,
                           int kind = BlockKind::kNormal)
{
    Block* block = testworld::AddRectBlock(x, y, cells, 1, colour, kind);
    for (ConnectPoint* cell : block->cells)
        cell->SetSides(true, true, true, true);
    return block;
}

// One structure of one-cell blocks with these top-left corners, at the angle; with
// `welded`, each block's cell is linked to the next one's on its right.
inline std::vector<Block*> AddGroup(const std::vector<b2Vec2>& corners, bool welded, float angle = 0.0f)
{
    Structure* structure = new Structure;
    std::vector<Block*> blocks;
    for (const b2Vec2& corner : corners) {
        Block* block = new Block(structure, BlockColour::kGreen, corner.x, corner.y, BlockKind::kNormal);
        (new ConnectPoint(block))->SetSides(true, true, true, true);
        block->AddBoundPoint(0, 0);
        block->AddBoundPoint(30, 0);
        block->AddBoundPoint(30, 36);
        block->AddBoundPoint(0, 36);
        if (welded && !blocks.empty())
            blocks.back()->cells[0]->AttachRight(block->cells[0]);
        blocks.push_back(block);
    }
    gWorldLink->AddStructure(structure, angle);
    return blocks;
}

// A welded row of one-cell blocks, 30 px apart.
inline std::vector<Block*> AddRow(int count, float x, float y, float angle = 0.0f)
{
    std::vector<b2Vec2> corners;
    for (int i = 0; i < count; ++i)
        corners.emplace_back(x + 30.0f * i, y);
    return AddGroup(corners, true, angle);
}

// The sparks as the game's particles, in a test of the game.
inline void ClearParticles()
{
    gParticleSystem = ParticleSystem();
}

// Where each converging spark arrives when its life ends.
inline std::vector<b2Vec2> SparkMeetingPoints()
{
    std::vector<b2Vec2> points;
    for (const ParticleSystem::Particle& p : gParticleSystem.particles)
        points.emplace_back(p.x + p.life * p.vx, p.y + p.life * p.vy);
    return points;
}

// Where each spark starts.
inline std::vector<b2Vec2> SparkOrigins()
{
    std::vector<b2Vec2> points;
    for (const ParticleSystem::Particle& p : gParticleSystem.particles)
        points.emplace_back(p.x, p.y);
    return points;
}

// Ten spark pairs along a seam: the points first + i * step, each twice.
inline std::vector<b2Vec2> SeamPoints(b2Vec2 first, b2Vec2 step)
{
    std::vector<b2Vec2> points;
    for (int i = 0; i < 10; ++i) {
        const b2Vec2 at = first + static_cast<float>(i) * step;
        points.push_back(at);
        points.push_back(at);
    }
    return points;
}

inline void ExpectPoints(const std::vector<b2Vec2>& actual, const std::vector<b2Vec2>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3) << "point " << i;
    }
}

// Where the block is on screen: its reference point through its body.
inline b2Vec2 BodyPoint(const Block* block)
{
    return b2Vec2(block->GetBodyX(), block->GetBodyY());
}

}  // namespace blocktest
