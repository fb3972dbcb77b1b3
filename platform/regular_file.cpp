#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr const char* kNotRegular = "is not a regular file";
constexpr const char* kOtherNames = "has other names";

std::string SystemReason(const char* verb = "read")
{
    return std::string("cannot be ") + verb + ": " + std::strerror(errno);
}

std::string TooLarge(size_t maxBytes)
{
    return "is larger than " + std::to_string(maxBytes) + " bytes";
}

// As OpenRegularFile, with the size the file had when it was opened.
FileStatus Open(const std::string& path, size_t maxBytes, int& descriptor, size_t& size, std::string& error)
{
    // Non-blocking, so that opening a pipe does not wait for a writer; for a regular
    // file the flag changes nothing.
    descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        const bool missing = errno == ENOENT;
        error = SystemReason();
        return missing ? FileStatus::kMissing : FileStatus::kRefused;
    }
    struct stat status = {};
    if (fstat(descriptor, &status) != 0)
        error = SystemReason();
    else if (!S_ISREG(status.st_mode))
        error = kNotRegular;
    else if (static_cast<unsigned long long>(status.st_size) > maxBytes)
        error = TooLarge(maxBytes);
    else {
        size = static_cast<size_t>(status.st_size);
        return FileStatus::kOpened;
    }
    close(descriptor);
    descriptor = -1;
    return FileStatus::kRefused;
}

// Up to text's size from the file; false with the reason on a read error.
bool ReadUpTo(int file, std::string& text, std::string& error)
{
    size_t size = 0;
    while (size < text.size()) {
        const ssize_t got = read(file, &text[size], text.size() - size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = SystemReason();
            return false;
        }
        if (got == 0)
            break;
        size += static_cast<size_t>(got);
    }
    text.resize(size);
    return true;
}

}  // namespace

FileStatus OpenRegularFile(const std::string& path, size_t maxBytes, std::FILE*& file, std::string& error)
{
    int descriptor = -1;
    size_t size = 0;
    file = nullptr;
    const FileStatus opened = Open(path, maxBytes, descriptor, size, error);
    if (opened != FileStatus::kOpened)
        return opened;
    file = fdopen(descriptor, "rb");
    if (file == nullptr) {
        error = SystemReason();
        close(descriptor);
        return FileStatus::kRefused;
    }
    return opened;
}

FileStatus ReadRegularFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error)
{
    int file = -1;
    size_t size = 0;
    const FileStatus opened = Open(path, maxBytes, file, size, error);
    if (opened != FileStatus::kOpened)
        return opened;
    // What the file held when it was opened, whatever is added later; files that report
    // no size (as under /proc) read as empty.
    std::string read(size, '\0');
    const bool whole = ReadUpTo(file, read, error);
    close(file);
    if (!whole)
        return FileStatus::kRefused;
    text = std::move(read);
    return FileStatus::kOpened;
}

int OpenRegularFileForWriting(const std::string& path, int flags, std::string& error)
{
    const int descriptor = open(path.c_str(), (flags & ~O_TRUNC) | O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    struct stat status = {};
    if (descriptor < 0) {
        // A link, a folder, a socket and a pipe without a reader each fail in words of
        // their own; one reason serves them all.
        const int reason = errno;
        const bool other = lstat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
        errno = reason;
        error = other ? kNotRegular : SystemReason("written");
        return -1;
    }
    if (fstat(descriptor, &status) != 0)
        error = SystemReason("written");
    else if (!S_ISREG(status.st_mode))
        error = kNotRegular;
    // A hard link planted at the name: emptying it would empty the file of its other names.
    else if ((flags & O_TRUNC) && status.st_nlink > 1)
        error = kOtherNames;
    else if ((flags & O_TRUNC) && ftruncate(descriptor, 0) != 0)
        error = SystemReason("written");
    else
        return descriptor;
    close(descriptor);
    return -1;
}
