// One frame of the game's physics step against a bare Box2D step of the same world: 651
// one-cell blocks piled on a stone floor, and the hero walking on the floor beside them,
// too far to reach them, by the game's hero rules in both. Measured while the pile
// settles (every block awake) and once it sleeps.
#include <benchmark/benchmark.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>


#include "game/game_state.h"
#include "game/hero.h"
#include "harness/fresh_game_world.h"
#include "world/block.h"
#include "world/block_colours.h"
#include "world/connect_point.h"
#include "world/physics.h"
#include "world/structure.h"

namespace {

constexpr int kColumns = 31;
constexpr int kRows = 21;  // 651 blocks
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kFloorY = 650.0f;
constexpr int kSettlingSteps = 20;
constexpr int kAsleepAfter = 100;
constexpr int kAsleepSteps = 200;
constexpr int kRuns = 9;

const uint32_t kColours[] = {BlockColour::kRed, BlockColour::kGreen, BlockColour::kWhite,
                             BlockColour::kYellow};

Block* AddBlock(float x, float y, int cellsWide, uint32_t colour, int kind)
{
    Structure* structure = new Structure;
    Block* block = new Block(structure, colour, x, y, kind);
    for (int i = 0; i < cellsWide; ++i)
        (new ConnectPoint(block))->SetOffset(i * ConnectPoint::kWidth, 0);
    const float right = static_cast<float>(cellsWide * ConnectPoint::kWidth);
    block->AddBoundPoint(0, 0);
    block->AddBoundPoint(right, 0);
    block->AddBoundPoint(right, ConnectPoint::kHeight);
    block->AddBoundPoint(0, ConnectPoint::kHeight);
    gGameState.AddStructure(structure, 0.0f);
    return block;
}

// A fresh game world for every run: the pile's settling depends on the whole history
// of the world, so both worlds of a comparison must be built the same way from scratch.
void BuildGameWorld()
{
    harness::FreshGameWorld(kFrameSeconds);
    // Static from the start, as every game step makes it.
    AddBlock(0, kFloorY, 80, BlockColour::kStone, BlockKind::kStone)->structure->body->SetType(b2_staticBody);
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const float x = 900.0f + column * 31.0f;
            const float y = kFloorY - (row + 1) * 37.0f;
            AddBlock(x, y, 1, kColours[(row + column) % 4], BlockKind::kNormal);
        }
    }
}

void BM_GamePhysicsStep(benchmark::State& state)
{
    BuildGameWorld();
    for (int i = 0; i < state.range(0); ++i)
        gPhysics.Step();
    for (auto _ : state)
        gPhysics.Step();
}

// The same game world, with its contact rules, stepped by Box2D alone. The hero walks
// by the game's own rules, as the game's step drives him, so that the comparison leaves
// only the game's own pass over the structures.
void BareStep()
{
    b2Body* hero = gPhysics.heroBodies.back();
    Hero* rules = Physics::DataOf(hero->GetFixtureList())->hero;
    const b2Vec2 position = 100.0f * hero->GetPosition();
    b2Vec2 velocity = 100.0f * hero->GetLinearVelocity();
    rules->Update(&position.x, &position.y, &velocity.x, &velocity.y);
    hero->SetLinearVelocity(0.01f * velocity);
    gPhysics.world->Step(kFrameSeconds * 1.5f, 100, 100);
}

void BM_BareWorldStep(benchmark::State& state)
{
    BuildGameWorld();
    for (int i = 0; i < state.range(0); ++i)
        BareStep();
    for (auto _ : state)
        BareStep();
}

// The argument is the number of steps run before the measured ones. The pile settles
// for about 20 steps, then sleeps.
void WhileSettling(benchmark::internal::Benchmark* b)
{
    b->Arg(1)->Iterations(kSettlingSteps)->Repetitions(kRuns);
    b->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
}

void WhenAsleep(benchmark::internal::Benchmark* b)
{
    b->Arg(kAsleepAfter)->Iterations(kAsleepSteps)->Repetitions(kRuns);
    b->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_GamePhysicsStep)->Apply(WhileSettling);
BENCHMARK(BM_BareWorldStep)->Apply(WhileSettling);
BENCHMARK(BM_GamePhysicsStep)->Apply(WhenAsleep);
BENCHMARK(BM_BareWorldStep)->Apply(WhenAsleep);

}  // namespace

BENCHMARK_MAIN();
