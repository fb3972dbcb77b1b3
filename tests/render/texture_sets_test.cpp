/*
 * Checks how LoadMRTTexture reads a sprite set as the files <name>-albedo, <name>-depth and
 * <name>-normal from assets/images/sprites. Each test builds a fresh temporary game tree, makes
 * its bin folder the working folder so that the loader's relative path reaches the pictures, and
 * logs to a file in that tree. TearDown restores the old working folder and deletes the tree, log
 * included.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "renderer_fixture.h"

namespace {

namespace fs = std::filesystem;

// Sprite sets read from a game folder of their own (bin/ as the working folder).
class TextureSetsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartGameRenderer(); }

    void SetUp() override
    {
        // mkdtemp fills in the X's in place; root keeps the created folder's path.
        char pattern[] = "/tmp/texture_sets_XXXXXX";
        root = mkdtemp(pattern);
        fs::create_directories(root / "bin");
        fs::create_directories(root / "assets" / "images" / "sprites");
        previous = fs::current_path();
        fs::current_path(root / "bin");
        log = (root / "log.txt").string();
        OpenLog(log);
        gRenderer.device->MakeCurrent();
    }

    void TearDown() override
    {
        fs::current_path(previous);
        fs::remove_all(root);
    }

    // Writes a blank 2 x 2 picture under the given file name.
    void AddPicture(const std::string& name) const
    {
        std::string error;
        ASSERT_TRUE(SavePng((root / "assets" / "images" / "sprites" / name).string(), Image(2, 2), &error)) << error;
    }

    fs::path root;
    fs::path previous;
    std::string log;
};

// With just the colour map the load succeeds, the set is marked unlit and shares the renderer's
// default depth and normal maps, and each missing map is logged.
TEST_F(TextureSetsTest, ASetWithOnlyItsColourMapIsUnlitOnTheDefaultMaps)
{
    AddPicture("Lone-albedo.png");
    MRTTexture set = {};
    EXPECT_TRUE(gRenderer.LoadMRTTexture("Lone", &set));
    EXPECT_NE(set.albedo, nullptr);
    EXPECT_FALSE(set.lit);
    EXPECT_EQ(set.depth, gRenderer.textures.DefaultDepth);
    EXPECT_EQ(set.normal, gRenderer.textures.DefaultNormal);
    EXPECT_EQ(LogMessages(log), (std::vector<std::string>{
                                    "Could Not Load Texture: ..\\assets\\images\\sprites\\Lone-depth.png",
                                    "Could Not Load Texture: ..\\assets\\images\\sprites\\Lone-normal.png",
                                }));
}

TEST_F(TextureSetsTest, WithoutItsColourMapASetIsRefusedAndItsOtherMapsAreLeftAlone)
{
    AddPicture("Half-depth.png");
    AddPicture("Half-normal.png");
    // The set starts with the hero's maps, in the order albedo, depth, normal, lit.
    MRTTexture set = {gRenderer.textures.HeroTex, gRenderer.textures.HeroDepth, gRenderer.textures.HeroNormals, false, {}};
    // A missing colour map fails the load and clears albedo, but the depth and normal already in
    // the set stay as they were; only the colour map's miss is logged.
    EXPECT_FALSE(gRenderer.LoadMRTTexture("Half", &set));
    EXPECT_EQ(set.albedo, nullptr);
    EXPECT_EQ(set.depth, gRenderer.textures.HeroDepth);
    EXPECT_EQ(set.normal, gRenderer.textures.HeroNormals);
    EXPECT_EQ(LogMessages(log),
              std::vector<std::string>{"Could Not Load Texture: ..\\assets\\images\\sprites\\Half-albedo.png"});
}

}  // namespace
