// The shipped scene files: the scene tool writes them, they load, and only the intro's
// scenes hold its moving pictures.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "tests/support/level_play.h"

using namespace leveltest;

namespace {

constexpr const char* kIntroScenes[] = {"SceneState5.pzl", "SceneState8.pzl", "SceneState12.pzl"};
constexpr const char* kRestingScene = "SceneState11.pzl";

class ShippedScenesTest : public LevelTest {
protected:
    bool LoadShippedScene(const char* name)
    {
        std::filesystem::copy_file(ShippedMap(name), MapPath(name), std::filesystem::copy_options::overwrite_existing);
        return gGameState.LoadScene(name, 0.0f, false);
    }

    // Every picture of the five layers, with its layer.
    static void ForEachPicture(const std::function<void(int layer, const Node&)>& visit)
    {
        std::function<void(int, const Node&)> walk = [&](int layer, const Node& node) {
            if (node.HasPicture())
                visit(layer, node);
            for (const std::unique_ptr<Node>& child : node.children)
                walk(layer, *child);
        };
        for (int layer = 0; layer < kSceneLayerCount; ++layer)
            walk(layer, *gGameState.layerRoots[layer]);
    }
};

TEST_F(ShippedScenesTest, TheSceneToolWritesTheShippedScenes)
{
    const std::filesystem::path out = root / "made";
    std::filesystem::create_directories(out);
    ASSERT_EQ(RunFileTool("make_scenes", out), 0);
    for (const char* name : {kIntroScenes[0], kIntroScenes[1], kIntroScenes[2], kRestingScene}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(testworld::ReadFile((out / name).string()), testworld::ReadFile(ShippedMap(name).string()));
    }
}

TEST_F(ShippedScenesTest, EveryLayerOfTheRestingSceneHasPicturesAndNoneIsSelected)
{
    ASSERT_TRUE(LoadShippedScene(kRestingScene));
    int pictures[kSceneLayerCount] = {};
    ForEachPicture([&](int layer, const Node& node) {
        ++pictures[layer];
        EXPECT_EQ(node.sprite.ref.layer, layer);
        // A selected picture would show the editor's cross in the level.
        EXPECT_FALSE(node.selected) << "picture " << node.sprite.ref.spriteIndex;
    });
    for (int layer = 0; layer < kSceneLayerCount; ++layer)
        EXPECT_GT(pictures[layer], 0) << layer;
}

// The block menu puts a new block 20 px inside the view's top-left corner; the largest
// is four cells wide, and two rows are allowed for.
constexpr float kNewBlockLeft = 20.0f, kNewBlockRight = 140.0f;
constexpr float kNewBlockTop = 20.0f, kNewBlockBottom = 92.0f;

// Where the player looks when he adds blocks, as ranges of the camera's x: the start of
// the level and of the sandbox (which centres the first 1024 px for the back buffer,
// 112 px in for the 800-px one; Pip freed and turned back at the tower moves it less),
// and the views while Pip, left alone from each checkpoint, is stopped by the next
// obstacle.
std::vector<std::pair<float, float>> ViewsWherePlayersAddBlocks(const std::function<void()>& frame)
{
    std::vector<std::pair<float, float>> views = {{0.0f, 112.0f}};
    for (int checkpoint = 0; checkpoint < 8; ++checkpoint) {
        EXPECT_TRUE(gGameState.LoadBlocks(GameState::kLevelFile));
        gGameState.anchorAll = true;
        gGameState.checkpointIndex = checkpoint;
        gPhysics.ResetHero();
        // The camera while Pip is within 200 px of the farthest he gets.
        std::vector<std::pair<float, float>> pipAndCamera;
        float farthest = 0.0f;
        for (int i = 0; i < 50 * 60; ++i) {
            frame();
            const float pip = gPhysics.HeroPosition().x;
            farthest = std::max(farthest, pip);
            // The camera has caught up with him after ten seconds.
            if (i >= 10 * 60)
                pipAndCamera.push_back({pip, gView.cameraX});
        }
        float low = 1e9f, high = -1e9f;
        for (const auto& [pip, camera] : pipAndCamera) {
            if (pip > farthest - 200.0f) {
                low = std::min(low, camera);
                high = std::max(high, camera);
            }
        }
        views.push_back({low, high});
    }
    return views;
}

TEST_F(ShippedScenesTest, NoForegroundPictureHidesANewBlockWhereBlocksGetAdded)
{
    ASSERT_TRUE(LoadShipped(GameState::kLevelFile));
    const auto views = ViewsWherePlayersAddBlocks([] { Frame(); });
    ASSERT_TRUE(LoadShippedScene(kRestingScene));
    int foreground = 0;
    ForEachPicture([&](int layer, const Node& node) {
        if (layer != 0)
            return;
        ++foreground;
        // The picture's quad, 10 x 10 units about its origin, as its matrix places it.
        const D3DXMATRIX& m = node.sprite.world;
        const float halfWidth = 5.0f * (std::fabs(m._11) + std::fabs(m._21));
        const float halfHeight = 5.0f * (std::fabs(m._12) + std::fabs(m._22));
        if (m._42 - halfHeight > kNewBlockBottom || m._42 + halfHeight < kNewBlockTop)
            return;
        for (const auto& [low, high] : views) {
            const bool clear = m._41 + halfWidth < low + kNewBlockLeft || m._41 - halfWidth > high + kNewBlockRight;
            EXPECT_TRUE(clear) << "picture at x " << m._41 << " covers the corner of views " << low << " to " << high;
        }
    });
    EXPECT_GT(foreground, 0);
}

TEST_F(ShippedScenesTest, EachIntroSceneMovesItsForegroundPicturesFromTheirHome)
{
    for (const char* name : kIntroScenes) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(LoadShippedScene(name));
        int moving = 0;
        ForEachPicture([&](int layer, const Node& node) {
            if (!node.selected)
                return;
            EXPECT_EQ(layer, 0);
            const Sprite& s = node.sprite;
            const bool moves = s.home._41 != s.world._41 || s.home._42 != s.world._42 || s.home._11 != s.world._11;
            EXPECT_TRUE(moves) << "picture " << s.ref.spriteIndex;
            ++moving;
        });
        EXPECT_GT(moving, 0);
    }
}

}  // namespace
