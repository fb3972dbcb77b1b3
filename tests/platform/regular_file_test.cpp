// The one road by which outside files are opened, against what else a path can name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/regular_file.h"
#include "tests/support/pipe_deadline.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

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
    PipeDeadline deadline;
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

// What the program writes is opened the same way: only a regular file, never through a
// link planted at its name, never waiting for a pipe's reader, never emptied while it
// is another name's file too.
TEST(RegularFileTest, OnlyARegularFileIsOpenedForWriting)
{
    const fs::path folder = ::testing::TempDir() + "written_file_" + std::to_string(getpid());
    fs::create_directories(folder / "folder");
    const fs::path outside = folder / "outside.txt", old = folder / "old.txt";
    std::ofstream(outside) << "not the game's";
    std::ofstream(old) << "old";
    fs::create_symlink(outside, folder / "link");
    fs::create_symlink(folder / "nowhere", folder / "dangling");
    fs::create_hard_link(outside, folder / "hard link");
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((folder / "read pipe").c_str(), 0600), 0);
    const int reader = open((folder / "read pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const std::string socketPath = folder / "socket";
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    const struct {
        std::string path;
        int flags;
        const char* error;  // none: opened
    } cases[] = {
        {old, 0, nullptr},
        {folder / "new.txt", O_CREAT, nullptr},
        {folder / "missing.txt", 0, "cannot be written: No such file or directory"},
        {old, O_CREAT | O_EXCL, "cannot be written: File exists"},
        {folder / "link", O_CREAT, "is not a regular file"},
        {folder / "dangling", O_CREAT, "is not a regular file"},
        // Emptied, it would empty the file of its other name too.
        {folder / "hard link", O_CREAT | O_TRUNC, "has other names"},
        {folder / "hard link", 0, nullptr},
        {folder / "folder", O_CREAT, "is not a regular file"},
        {folder / "pipe", O_CREAT, "is not a regular file"},
        {folder / "read pipe", O_CREAT, "is not a regular file"},
        {socketPath, O_CREAT, "is not a regular file"},
        {"/dev/null", O_CREAT, "is not a regular file"},
        {old.string() + "/below", O_CREAT, "cannot be written: Not a directory"},
    };
    PipeDeadline deadline;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        const int file = OpenRegularFileForWriting(c.path, c.flags, error);
        EXPECT_EQ(file >= 0, c.error == nullptr);
        EXPECT_EQ(error, c.error ? c.error : "");
        if (file >= 0)
            close(file);
    }
    EXPECT_EQ(ReadFile(outside), "not the game's");
    EXPECT_EQ(ReadFile(old), "old");
    EXPECT_FALSE(fs::exists(folder / "nowhere"));
    close(reader);
    close(socket);
    fs::remove_all(folder);
}

}  // namespace
