#include "platform/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/paths.h"

namespace {

bool WriteAll(int file, const std::string& text)
{
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(file, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = EIO;  // no progress and no reason given
        if (n <= 0)
            return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

// Written, on the disk and closed; otherwise false with errno from the call that failed.
bool WriteDurably(const std::string& path, const std::string& text)
{
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        return false;
    const bool written = WriteAll(file, text) && fsync(file) == 0;
    const int reason = errno;
    const bool closed = close(file) == 0;
    if (!written)
        errno = reason;
    return written && closed;
}

// Makes the folder's entries, the rename among them, reach the disk. Best effort: the
// new file is in place already, and some file systems cannot sync a folder.
void SyncFolder(const std::string& path)
{
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty())
        folder = ".";
    const int handle = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return;
    fsync(handle);
    close(handle);
}

}  // namespace

FileStatus ReadTextFile(const std::string& gamePath, size_t maxBytes, std::string& text, std::string& error)
{
    return ReadRegularFile(HostPath(gamePath), maxBytes, text, error);
}

bool ReplaceTextFile(const std::string& gamePath, const std::string& text, std::string& error)
{
    const std::string target = HostPath(gamePath);
    const std::string partial = target + ".part";
    if (!WriteDurably(partial, text) || std::rename(partial.c_str(), target.c_str()) != 0) {
        error = std::strerror(errno);
        std::remove(partial.c_str());
        return false;
    }
    SyncFolder(target);
    return true;
}
