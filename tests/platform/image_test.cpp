#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/gfx/image.h"
#include "tests/support/pipe_deadline.h"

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

// A damaged or outsized file, or what is no file at all, is refused with a reason and
// leaves the image as it was; the open never waits on a pipe.
TEST(ImageTest, BadFilesAreRefusedWithAReason)
{
    const std::string notPng = TempPath("text.png");
    std::ofstream(notPng) << "not a picture";
    const std::string wide = TempPath("wide.png"), tall = TempPath("tall.png");
    std::string error;
    ASSERT_TRUE(SavePng(wide, Image(4097, 1), &error)) << error;
    ASSERT_TRUE(SavePng(tall, Image(1, 4097), &error)) << error;
    const std::string pipe = TempPath("pipe.png"), folder = TempPath("folder.png"), huge = TempPath("huge.png");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    std::ofstream{huge};
    ASSERT_EQ(truncate(huge.c_str(), kMaxPngFileBytes + 1), 0);  // sparse: it takes no room
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {TempPath("missing.png"), ""},
        {notPng, ""},
        {wide, "Invalid IHDR data: Image width exceeds user limit in IHDR"},
        {tall, "Invalid IHDR data: Image height exceeds user limit in IHDR"},
        {pipe, pipe + ": is not a regular file"},
        {"/dev/zero", "/dev/zero: is not a regular file"},
        {folder, folder + ": is not a regular file"},
        {huge, huge + ": is larger than 16777216 bytes"},
    };
    PipeDeadline deadline;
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
    for (const std::string& path : {notPng, wide, tall, pipe, folder, huge})
        std::remove(path.c_str());
}

// Peak memory (KiB) a child process adds while it reads the picture; -1 if it crashed.
long PeakKibToLoad(const std::string& path)
{
    const pid_t child = fork();
    if (child == 0) {
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        Image image;
        std::string error;
        LoadPng(path, &image, &error);
        getrusage(RUSAGE_SELF, &after);
        const long grown = after.ru_maxrss - before.ru_maxrss;
        // Counted in MiB so that it fits the exit code.
        _exit(static_cast<int>(std::min(grown / 1024, 200L)));
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) * 1024L : -1;
}

// Hostile pictures: ancillary chunks that claim nearly 2 GiB, and a header of
// 16384 x 16384 over a few bytes of data. Each is refused, and reading it costs no more
// memory than a picture of the game (at most 4096 x 4096, 64 MiB) could.
TEST(ImageTest, HostilePicturesAreRefusedWithoutTheMemoryTheyClaim)
{
    const std::string pictures = std::string(SKYMENDER_SOURCE_DIR) + "/tests/platform/pictures/";
    const char* files[] = {
        "claims_2gib_tEXt.png", "claims_2gib_zTXt.png", "claims_2gib_iTXt.png",
        "claims_2gib_pCAL.png", "claims_2gib_sPLT.png", "header_16384_square.png",
    };
    for (const char* file : files) {
        Image image(1, 1);
        std::string error;
        EXPECT_FALSE(LoadPng(pictures + file, &image, &error)) << file;
        EXPECT_FALSE(error.empty()) << file;
        EXPECT_EQ(image.width, 1) << file;
        const long peak = PeakKibToLoad(pictures + file);
        EXPECT_GE(peak, 0) << file << " crashed the reader";
        EXPECT_LT(peak, 64 * 1024) << file;
    }
}

}  // namespace
