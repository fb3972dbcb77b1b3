// The shipped scene files: the scene tool writes them, they load, and only the intro's
// scenes hold its moving pictures.
#include <cstdlib>
#include <functional>
#include <string>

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
    const char* build = std::getenv("SKYMENDER_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    const std::filesystem::path out = root / "made";
    std::filesystem::create_directories(out);
    const std::string command = "'" + std::string(build) + "/tools/make_scenes' '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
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
