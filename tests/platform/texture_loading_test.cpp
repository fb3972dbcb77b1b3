/*
 * Holds two groups of tests. The first compares MakeMipChain's output, level by level, with the
 * chain the graphics device builds from the base image alone, in an offscreen window. The second
 * writes random-noise PNGs into a temporary folder. It checks that TexturePrefetch hands each
 * named file back once, decoded with its mip levels or with an error naming it. It also checks
 * that files passed over by a later Take are dropped.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <random>

#include "gfx_window.h"
#include "platform/gfx/mip_chain.h"
#include "platform/gfx/texture_prefetch.h"

namespace {

namespace fs = std::filesystem;

// Every RGBA byte comes from an mt19937 seeded with seed, so the same size and seed always rebuild
// the same picture. Test 183 relies on that.
Image Noise(int width, int height, unsigned seed)
{
    std::mt19937 random(seed);
    Image image(width, height);
    for (uint8_t& byte : image.rgba)
        byte = static_cast<uint8_t>(random());
    return image;
}

// A mip chain made on the CPU is the very chain the driver makes, texel for texel, so
// every minified picture stays the same; other sizes are left to the driver.
TEST(TextureLoadingTest, MipChainsMadeHereEqualTheDriversOwn)
{
    GfxWindow screen(16, 16);
    ASSERT_TRUE(screen.device) << screen.error;
    const struct {
        int width, height;
        bool madeHere;
    } cases[] = {
        {512, 512, true}, {256, 128, true}, {256, 4, true}, {4, 64, true}, {1, 1, true}, {6, 5, false}, {96, 64, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Image image = Noise(c.width, c.height, static_cast<unsigned>(c.width * 7 + c.height));
        const std::vector<Image> chain = MakeMipChain(image);
        // The only one-level chain counted as made here is 1 x 1, which has no smaller level. The
        // 6 x 5 and 96 x 64 cases must come back as a single level.
        EXPECT_EQ(chain.size() > 1 || (c.width == 1 && c.height == 1), c.madeHere);
        GfxTexture* ours = screen.device->CreateTextureFromLevels(chain);
        // The device gets only the base image. Equal Levels at 144 then shows both textures have
        // the same number of levels.
        GfxTexture* drivers = screen.device->CreateTextureFromLevels({image});
        ASSERT_NE(ours, nullptr);
        ASSERT_NE(drivers, nullptr);
        ASSERT_EQ(ours->Levels(), drivers->Levels());
        for (int level = 0; level < ours->Levels(); ++level) {
            Image a, b;
            ASSERT_TRUE(screen.device->ReadTextureLevel(ours, level, &a));
            ASSERT_TRUE(screen.device->ReadTextureLevel(drivers, level, &b));
            EXPECT_EQ(a.rgba, b.rgba) << "level " << level;
        }
    }
}

class TexturePrefetchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the X's in the array itself, so the pattern must be a writable array
        // rather than a string literal.
        char pattern[] = "/tmp/texture_prefetch_XXXXXX";
        root = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(root); }

    std::string Picture(const std::string& name, int side)
    {
        const std::string path = (root / name).string();
        std::string error;
        // The seed equals the side, so a test can rebuild a file's pixels with Noise(side, side,
        // side).
        EXPECT_TRUE(SavePng(path, Noise(side, side, static_cast<unsigned>(side)), &error)) << error;
        return path;
    }

    fs::path root;
};

TEST_F(TexturePrefetchTest, EachFileComesOnceWithItsChainAndAFailureWithItsReason)
{
    const std::string a = Picture("a.png", 8), b = Picture("b.png", 4);
    const std::string missing = (root / "missing.png").string();
    TexturePrefetch prefetch({a, missing, b});

    DecodedTexture texture;
    ASSERT_TRUE(prefetch.Take(a, &texture));
    // An 8 x 8 picture gives levels 8, 4, 2 and 1, which is four.
    ASSERT_EQ(texture.levels.size(), 4u);
    EXPECT_EQ(texture.levels[0].rgba, Noise(8, 8, 8).rgba);
    // A missing file still counts as taken: Take succeeds with no levels and an error.
    ASSERT_TRUE(prefetch.Take(missing, &texture));
    EXPECT_TRUE(texture.levels.empty());
    EXPECT_NE(texture.error.find("missing.png"), std::string::npos) << texture.error;
    ASSERT_TRUE(prefetch.Take(b, &texture));
    // A 4 x 4 picture gives 4, 2 and 1, which is three levels.
    EXPECT_EQ(texture.levels.size(), 3u);
    EXPECT_FALSE(prefetch.Take(b, &texture)) << "taken twice";
}

// A load that stops early (a set ends at a bad file) skips files it named: the ones
// before a taken file are dropped, so the workers never stall on them, however many.
TEST_F(TexturePrefetchTest, FilesSkippedByTheLoadsAreDroppedAndTheRestStillComes)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 40; ++i)
        paths.push_back(Picture("p" + std::to_string(i) + ".png", 16));
    TexturePrefetch prefetch(paths);
    DecodedTexture texture;
    // The last of the forty is taken first. 16 x 16 gives 16, 8, 4, 2 and 1, which is five levels.
    ASSERT_TRUE(prefetch.Take(paths[39], &texture));
    EXPECT_EQ(texture.levels.size(), 5u);
    EXPECT_FALSE(prefetch.Take(paths[0], &texture)) << "dropped when a later file was taken";
    // A path never passed to the constructor is refused like one already taken.
    EXPECT_FALSE(prefetch.Take((root / "never-named.png").string(), &texture));
}

}  // namespace
