/*
 * Checks the quad batching that the render passes share, on a real renderer's quad buffers. A
 * QuadBatch locks the vertex buffer in Begin and hands out four vertices per Quad. It calls its
 * draw callback with a vertex count when the buffer fills and once more in End. The tests record
 * those counts, force a failed lock, and read back the index pattern the draws rely on.
 */
#include <gtest/gtest.h>

#include "render/quad_batch.h"
#include "renderer_fixture.h"

namespace {

// The shared batch rule on the renderer's own quad buffer.
class QuadBatchTest : public ::testing::Test {
protected:
    // Taken out of its unique_ptr, the renderer and its device stay up for every test of the
    // suite.
    static void SetUpTestSuite() { renderer = StartRenderer(kPreset4By3).release(); }

    std::vector<unsigned> Batch(int quads)
    {
        std::vector<unsigned> draws;
        // Each call of the callback stands for one draw, and its argument is the number of
        // vertices flushed.
        QuadBatch batch(renderer->buffers.quadVertexBuffer, [&](unsigned count) { draws.push_back(count); });
        EXPECT_TRUE(batch.Begin());
        for (int i = 0; i < quads; ++i) {
            QuadVertex* v = batch.Quad();
            for (int j = 0; j < 4; ++j)
                v[j] = {{static_cast<float>(i), 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 0, 0, 0xFFFFFFFF};
            EXPECT_TRUE(batch.EndQuad());
        }
        batch.End();
        return draws;
    }

    static Renderer* renderer;
};

Renderer* QuadBatchTest::renderer = nullptr;

TEST_F(QuadBatchTest, FlushesAtFourThousandVerticesAndAlwaysDrawsTheRest)
{
    const struct {
        int quads;
        std::vector<unsigned> draws;
    } cases[] = {
        {0, {0}},
        {1, {4}},
        {999, {3996}},
        {1000, {4000, 0}},
        {1001, {4000, 4}},
        {2500, {4000, 4000, 2000}},
    };
    // 1000 quads fill the 4000 vertices exactly, so EndQuad flushes them, and End still issues its
    // draw of 0 vertices.
    for (const auto& c : cases)
        EXPECT_EQ(Batch(c.quads), c.draws) << c.quads << " quads";
}

TEST_F(QuadBatchTest, ALockThatFailsIsLoggedAndStopsThePass)
{
    const std::string log = TempLogPath("batch");
    OpenLog(log);
    void* held = nullptr;
    // Because the buffer is already locked here, the batch's own lock in Begin fails.
    ASSERT_TRUE(renderer->buffers.quadVertexBuffer->Lock(&held, D3DLOCK_DISCARD));
    int draws = 0;
    QuadBatch batch(renderer->buffers.quadVertexBuffer, [&](unsigned) { ++draws; });
    EXPECT_FALSE(batch.Begin());
    renderer->buffers.quadVertexBuffer->Unlock();
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(LogMessages(log),
              std::vector<std::string>{"ERROR, could not lock quadVertexBuffer, had to quit rendering"});
}

TEST_F(QuadBatchTest, QuadIndexPatternCoversAThousandQuads)
{
    void* data = nullptr;
    GfxIndexBuffer* indices = renderer->buffers.quadIndexBuffer;
    // 12000 bytes of 16-bit indices are 6000 indices: the triangles 0-1-2 and 0-2-3 of each of
    // 1000 quads, with quad k starting at vertex 4k (k = 999 gives 3996).
    ASSERT_EQ(indices->Size(), 12000u);
    ASSERT_TRUE(indices->Lock(&data, 0));
    const uint16_t* index = static_cast<const uint16_t*>(data);
    const std::vector<uint16_t> first(index, index + 6), last(index + 5994, index + 6000);
    indices->Unlock();
    EXPECT_EQ(first, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(last, (std::vector<uint16_t>{3996, 3997, 3998, 3996, 3998, 3999}));
    EXPECT_EQ(renderer->buffers.quadVertexBuffer->Size(), 240000u);
}

}  // namespace
