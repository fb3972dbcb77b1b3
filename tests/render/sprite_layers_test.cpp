// Scene sprites filed into the renderer's five layers and drawn from there.
#include <gtest/gtest.h>

#include <utility>

#include "renderer_fixture.h"
#include "scene/node.h"
#include "tests/scene/scene_trees.h"
#include "tests/support/world_fixture.h"

namespace {

using scenetest::Add;
using scenetest::Root;

// The game renderer in the 1024 x 768 preset, camera at 0, a view 1024 pixels wide.
class SpriteLayersTest : public testworld::WorldTest {
protected:
    // One game renderer is started for the whole suite, not per test.
    static void SetUpTestSuite() { StartGameRenderer(); }

    // Every layer is emptied first, so the counts below see only what this test files.
    void SetUp() override
    {
        WorldTest::SetUp();
        gRenderer.device->MakeCurrent();
        for (auto& layer : gRenderer.queues.spriteInstances)
            layer.clear();
    }

    // A layer maps picture indices to the matrices filed under them; an index never filed reads as
    // the shared empty list.
    static const std::vector<D3DXMATRIX>& Filed(int layer, int index)
    {
        static const std::vector<D3DXMATRIX> none;
        const auto& instances = gRenderer.queues.spriteInstances[layer];
        const auto found = instances.find(index);
        return found == instances.end() ? none : found->second;
    }

    // Sums the matrices filed under every picture of every one of the kSceneLayerCount layers.
    static int FiledCount()
    {
        int count = 0;
        for (int layer = 0; layer < kSceneLayerCount; ++layer)
            count += FiledIn(layer);
        return count;
    }

    static int FiledIn(int layer)
    {
        int count = 0;
        for (const auto& entry : gRenderer.queues.spriteInstances[layer])
            count += static_cast<int>(entry.second.size());
        return count;
    }

    // A pure translation, so _41 and _42 hold x and y and the scale entries stay 1.
    static D3DXMATRIX At(float x, float y)
    {
        D3DXMATRIX m;
        D3DXMatrixTranslation(&m, x, y, 0);
        return m;
    }
};

// ref is {picture, layer}; the pose is start + t x (end - start) with no clamp, e.g. t 0.5 gives x
// 10 + 0.5 x 100 = 60 and scale 2 + 0.5 x 10 = 7, while t 1.5 runs past the end to 160. From t 1
// on the animation stops and t is reset to 0; below 1, Draw leaves t as it was.
TEST_F(SpriteLayersTest, AnAnimatingSpriteIsDrawnAtThePoseOfItsTime)
{
    const struct {
        float t;
        float x, y, scaleX, scaleY;
        bool stillAnimating;
        float tAfter;
    } cases[] = {
        {0.0f, 10, 20, 2, 4, true, 0.0f},
        {0.5f, 60, 120, 7, 9, true, 0.5f},
        {1.0f, 110, 220, 12, 14, false, 0.0f},
        {1.5f, 160, 320, 17, 19, false, 0.0f},
    };
    for (const auto& c : cases) {
        gRenderer.queues.spriteInstances[1].clear();
        Sprite sprite;
        sprite.ref = {5, 1};
        sprite.animating = true;
        sprite.startPos = {10, 20};
        sprite.endPos = {110, 220};
        sprite.startScale = {2, 4};
        sprite.endScale = {12, 14};
        sprite.t = c.t;

        sprite.Draw(gRenderer, true);

        ASSERT_EQ(Filed(1, 5).size(), 1u) << c.t;
        const D3DXMATRIX& m = Filed(1, 5)[0];
        EXPECT_FLOAT_EQ(m._41, c.x) << c.t;
        EXPECT_FLOAT_EQ(m._42, c.y) << c.t;
        EXPECT_FLOAT_EQ(m._11, c.scaleX) << c.t;
        EXPECT_FLOAT_EQ(m._22, c.scaleY) << c.t;
        EXPECT_EQ(sprite.animating, c.stillAnimating) << c.t;
        EXPECT_EQ(sprite.t, c.tAfter) << c.t;
        EXPECT_TRUE(gRenderer.queues.sketchLines.empty()) << "no marker while animating";
    }
}

// A default ref files an animating sprite under layer 0, picture 0.
TEST_F(SpriteLayersTest, AnAnimatingSpriteWithoutPictureIsFiledUnderPicture0)
{
    Sprite sprite;
    sprite.animating = true;
    sprite.Draw(gRenderer, false);
    EXPECT_EQ(Filed(0, 0).size(), 1u);
}

// Ref {3, 2} files under layer 2, picture 3.
TEST_F(SpriteLayersTest, AStillSpriteIsFiledWithItsWorldAndMarkedWhenSelected)
{
    Sprite fresh;
    fresh.ref = {3, 2};
    fresh.Draw(gRenderer, false);
    ASSERT_EQ(Filed(2, 3).size(), 1u);
    // Never placed: its scale of 10 has not been applied yet.
    EXPECT_EQ(Filed(2, 3)[0]._11, 1);
    EXPECT_TRUE(gRenderer.queues.sketchLines.empty());

    // Selected at (100, 50), the marker is a cross of two lines reaching 20 pixels each way, one
    // olive and one purple.
    Sprite selected;
    selected.ref = {4, 0};
    selected.SetPosition(100, 50);
    selected.Draw(gRenderer, true);
    ASSERT_EQ(gRenderer.queues.sketchLines.size(), 2u);
    const Renderer::SketchLine& a = gRenderer.queues.sketchLines.front();
    const Renderer::SketchLine& b = gRenderer.queues.sketchLines.back();
    EXPECT_EQ((std::vector<float>{a.x1, a.y1, a.x2, a.y2}), (std::vector<float>{80, 70, 120, 30}));
    EXPECT_EQ(a.colour, 0xFF808000u);
    EXPECT_EQ((std::vector<float>{b.x1, b.y1, b.x2, b.y2}), (std::vector<float>{120, 70, 80, 30}));
    EXPECT_EQ(b.colour, 0xFF800080u);

    gRenderer.queues.sketchLines.clear();
    // A still sprite with the default ref is neither filed nor marked, so only the two sprites
    // above count.
    Sprite bare;
    bare.Draw(gRenderer, true);
    EXPECT_EQ(FiledCount(), 2);
    EXPECT_TRUE(gRenderer.queues.sketchLines.empty());
}

// Only the selected pictures P and C get crosses and link lines: P's line to its child is near
// black, C's line to its parent white. Q and its child add no lines but are filed, making four.
TEST_F(SpriteLayersTest, ASelectedPictureShowsItsLinks)
{
    auto root = Root();
    Node* p = Add(*root, 1, 100, 100);
    Node* c = Add(*p, 2, 150, 100);
    Node* q = Add(*root, 3, 300, 100);
    Add(*q, 4, 350, 100);
    p->selected = c->selected = true;

    root->Draw(gRenderer, false);

    struct Line {
        float x1, y1, x2, y2;
        uint32_t colour;
        bool operator==(const Line& o) const
        {
            return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2 && colour == o.colour;
        }
    };
    std::vector<Line> lines;
    for (const Renderer::SketchLine& line : gRenderer.queues.sketchLines)
        lines.push_back({line.x1, line.y1, line.x2, line.y2, line.colour});
    const std::vector<Line> expected = {
        {80, 120, 120, 80, 0xFF808000}, {120, 120, 80, 80, 0xFF800080},  // P's cross
        {100, 100, 150, 100, 0xFF010100},                                // P to its child
        {130, 120, 170, 80, 0xFF808000}, {170, 120, 130, 80, 0xFF800080},  // C's cross
        {150, 100, 100, 100, 0xFFFFFFFF},                                // C to its parent
    };
    EXPECT_TRUE(lines == expected);
    EXPECT_EQ(FiledCount(), 4);
}

// Only x decides: a sprite is filed from cameraX - 300 to about cameraX + 1324, e.g. with the
// camera at 1000, x 699 is dropped and 701 kept; y -5000 never matters.
TEST_F(SpriteLayersTest, OnlySpritesNearTheViewAreFiled)
{
    const struct {
        float cameraX, x;
        bool filed;
    } cases[] = {
        {0, -301, false}, {0, -299, true}, {0, 1323, true}, {0, 1325, false},
        {1000, 699, false}, {1000, 701, true},
    };
    for (const auto& c : cases) {
        gRenderer.queues.spriteInstances[2].clear();
        gView.cameraX = c.cameraX;
        gRenderer.QueueSprite(2, 1, At(c.x, -5000));
        EXPECT_EQ(Filed(2, 1).size(), c.filed ? 1u : 0u) << c.cameraX << " " << c.x;
    }
}

// An index equal to the picture count, negative or far too big, is filed as picture 0, while
// layers 5 and -1 are dropped without filing.
TEST_F(SpriteLayersTest, UnknownPicturesAreFiledAsPicture0AndUnknownLayersNotAtAll)
{
    const int textures = static_cast<int>(gRenderer.textures.spriteTextures.size());
    gRenderer.QueueSprite(3, textures, At(10, 10));
    gRenderer.QueueSprite(3, -1, At(10, 10));
    gRenderer.QueueSprite(3, 99, At(10, 10));
    EXPECT_EQ(Filed(3, 0).size(), 3u);
    gRenderer.QueueSprite(5, 1, At(10, 10));
    gRenderer.QueueSprite(-1, 1, At(10, 10));
    EXPECT_EQ(FiledCount(), 3);
}

// With no sprite pictures loaded nothing can be filed; the pictures are swapped back so later
// tests still have them.
TEST_F(SpriteLayersTest, WithoutSpritePicturesNothingIsFiled)
{
    std::vector<MRTTexture> none;
    std::swap(gRenderer.textures.spriteTextures, none);
    gRenderer.QueueSprite(1, 1, At(10, 10));
    std::swap(gRenderer.textures.spriteTextures, none);
    EXPECT_EQ(FiledCount(), 0);
}

// Picture 2 (one quad, 4 vertices) draws before picture 4 (three quads, 12 vertices); only layer 1
// is emptied, and layer 2 keeps its sprite.
TEST_F(SpriteLayersTest, ALayerIsDrawnOneBatchPerPictureInIndexOrderAndEmptied)
{
    for (int i = 0; i < 3; ++i)
        gRenderer.QueueSprite(1, 4, At(100.0f * i, 10));
    gRenderer.QueueSprite(1, 2, At(500, 10));
    gRenderer.QueueSprite(2, 2, At(500, 10));

    const auto draws = RecordedDraws([] { gRenderer.DrawSpriteLayer(1); });

    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].texture, gRenderer.textures.spriteTextures[2].albedo);
    EXPECT_EQ(draws[0].vertices, 4u);
    EXPECT_EQ(draws[1].texture, gRenderer.textures.spriteTextures[4].albedo);
    EXPECT_EQ(draws[1].vertices, 12u);
    EXPECT_TRUE(draws[0].effect);
    EXPECT_EQ(FiledIn(1), 0);
    EXPECT_EQ(Filed(2, 2).size(), 1u);

    // The next frame files picture 2 alone: picture 4, filed before, draws nothing.
    gRenderer.QueueSprite(1, 2, At(600, 10));
    const auto next = RecordedDraws([] { gRenderer.DrawSpriteLayer(1); });
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].texture, gRenderer.textures.spriteTextures[2].albedo);
    EXPECT_EQ(next[0].vertices, 4u);
}

// 1200 quads of one picture draw as 1000 quads (4000 vertices) and then the remaining 200 (800
// vertices).
TEST_F(SpriteLayersTest, ABusyPictureIsFlushedEveryThousandQuads)
{
    for (int i = 0; i < 1200; ++i)
        gRenderer.QueueSprite(0, 1, At(10, 10));
    const auto draws = RecordedDraws([] { gRenderer.DrawSpriteLayer(0); });
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].vertices, 4000u);
    EXPECT_EQ(draws[1].vertices, 800u);
}

TEST_F(SpriteLayersTest, ASpriteQuadIsTenUnitsThroughItsMatrix)
{
    // The rotation is applied before the scaling, and the translation is written straight into _41
    // and _42, so the quad is centred on (100, 50) with half a side of 5 x 10 = 50.
    D3DXMATRIX turned;
    D3DXMatrixRotationZ(&turned, 1.5707964f);
    D3DXMATRIX scaled;
    D3DXMatrixScaling(&scaled, 10, 10, 0);
    D3DXMatrixMultiply(&turned, &turned, &scaled);
    turned._41 = 100;
    turned._42 = 50;
    gRenderer.QueueSprite(4, 1, turned);

    const auto draws = RecordedDraws([] { gRenderer.DrawSpriteLayer(4); });
    ASSERT_EQ(draws.size(), 1u);
    const std::vector<QuadVertex> v = QuadVerticesOf(draws[0]);
    ASSERT_EQ(v.size(), 4u);
    // A quarter turn takes the corner (-5, -5) to (5, -5), scaled by 10.
    const float expectedX[4] = {150, 150, 50, 50};
    const float expectedY[4] = {0, 100, 100, 0};
    const float expectedU[4] = {0, 1, 1, 0};
    const float expectedV[4] = {0, 0, 1, 1};
    for (int j = 0; j < 4; ++j) {
        EXPECT_NEAR(v[j].position.x, expectedX[j], 1e-3f) << j;
        EXPECT_NEAR(v[j].position.y, expectedY[j], 1e-3f) << j;
        EXPECT_EQ(v[j].u, expectedU[j]);
        EXPECT_EQ(v[j].v, expectedV[j]);
        EXPECT_EQ(v[j].colour, 0xFFFFFFFFu);
        // The normal faces +z, and the quarter turn takes the tangent from +x to +y and the
        // binormal to -x.
        EXPECT_EQ(v[j].normal.z, 1);
        EXPECT_NEAR(v[j].tangent.x, 0, 1e-6f);
        EXPECT_NEAR(v[j].tangent.y, 1, 1e-6f);
        EXPECT_NEAR(v[j].binormal.x, -1, 1e-6f);
        EXPECT_NEAR(v[j].binormal.y, 0, 1e-6f);
    }
}

// The test holds the quad buffer's lock, so drawing cannot lock it: nothing is drawn, yet the
// layer is still emptied and exactly one error is logged.
TEST_F(SpriteLayersTest, ALayerIsEmptiedEvenWhenTheBufferCannotBeLocked)
{
    const std::string log = TempLogPath("sprite_layers");
    OpenLog(log);
    gRenderer.QueueSprite(3, 1, At(10, 10));
    void* held = nullptr;
    ASSERT_TRUE(gRenderer.buffers.quadVertexBuffer->Lock(&held, D3DLOCK_DISCARD));
    const auto draws = RecordedDraws([] { gRenderer.DrawSpriteLayer(3); });
    // The lock is released so later tests can draw.
    gRenderer.buffers.quadVertexBuffer->Unlock();
    EXPECT_TRUE(draws.empty());
    EXPECT_EQ(FiledIn(3), 0);
    EXPECT_EQ(LogMessages(log),
              std::vector<std::string>{"ERROR, could not lock quadVertexBuffer, had to quit rendering"});
}

}  // namespace
