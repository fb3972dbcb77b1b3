// The one road by which outside files are opened, against what else a path can name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/regular_file.h"

namespace {

namespace fs = std::filesystem;

// A pipe with no writer, an endless device, a folder or a file past the size is refused
// at once with its reason; a file of exactly the size is read whole.
TEST(RegularFileTest, OnlyARegularFileWithinTheSizeIsRead)
{
    const fs::path folder = ::testing::TempDir() + "regular_file_" + std::to_string(getpid());
    fs::create_directories(folder / "folder");
    const std::string atSize = folder / "at_size", overSize = folder / "over_size", pipe = folder / "pipe";
    std::ofstream(atSize) << "1234";
    std::ofstream(overSize) << "12345";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

    const struct {
        std::string path;
        FileStatus status;
        const char* text;
        const char* error;
    } cases[] = {
        {atSize, FileStatus::kOpened, "1234", ""},
        {overSize, FileStatus::kRefused, "", "is larger than 4 bytes"},
        {pipe, FileStatus::kRefused, "", "is not a regular file"},
        {"/dev/zero", FileStatus::kRefused, "", "is not a regular file"},
        {folder / "folder", FileStatus::kRefused, "", "is not a regular file"},
        {folder / "missing", FileStatus::kMissing, "", "cannot be read: No such file or directory"},
        {folder / "at_size" / "below", FileStatus::kRefused, "", "cannot be read: Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string text, error;
        EXPECT_EQ(ReadRegularFile(c.path, 4, text, error), c.status);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(error, c.error);

        std::FILE* file = nullptr;
        error.clear();
        EXPECT_EQ(OpenRegularFile(c.path, 4, file, error), c.status);
        EXPECT_EQ(file != nullptr, c.status == FileStatus::kOpened);
        EXPECT_EQ(error, c.error);
        if (file != nullptr)
            std::fclose(file);
    }
    fs::remove_all(folder);
}

}  // namespace
