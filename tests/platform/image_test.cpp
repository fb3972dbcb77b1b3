#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/gfx/image.h"

namespace {

std::string TempPath(const std::string& name)
{
    return ::testing::TempDir() + "image_test_" + std::to_string(getpid()) + "_" + name;
}

TEST(ImageTest, PngKeepsItsPixelsTopRowFirst)
{
    Image image(3, 2);
    image.Pixel(0, 0)[0] = 255;
    image.Pixel(2, 1)[2] = 200;
    image.Pixel(2, 1)[3] = 128;
    const std::string path = TempPath("round.png");
    std::string error;
    ASSERT_TRUE(SavePng(path, image, &error)) << error;
    Image loaded;
    ASSERT_TRUE(LoadPng(path, &loaded, &error)) << error;
    std::remove(path.c_str());
    EXPECT_EQ(loaded.width, 3);
    EXPECT_EQ(loaded.height, 2);
    EXPECT_EQ(loaded.rgba, image.rgba);
}

// A damaged or outsized file is refused with a reason and leaves the image as it was.
TEST(ImageTest, BadFilesAreRefusedWithAReason)
{
    const std::string notPng = TempPath("text.png");
    std::ofstream(notPng) << "not a picture";
    const std::string wide = TempPath("wide.png");
    std::string error;
    ASSERT_TRUE(SavePng(wide, Image(16385, 1), &error)) << error;
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {TempPath("missing.png"), ""},
        {notPng, ""},
        {wide, "image too large: 16385 x 1"},
    };
    for (const auto& c : cases) {
        Image image(1, 1);
        error.clear();
        EXPECT_FALSE(LoadPng(c.path, &image, &error)) << c.path;
        EXPECT_FALSE(error.empty()) << c.path;
        if (!c.reason.empty()) {
            EXPECT_EQ(error, c.reason);
        }
        EXPECT_EQ(image.width, 1) << c.path;
    }
    std::remove(notPng.c_str());
    std::remove(wide.c_str());
}

}  // namespace
