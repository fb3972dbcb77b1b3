#include "platform/file_replace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

bool WriteAll(int file, const std::string& contents)
{
    size_t written = 0;
    while (written < contents.size()) {
        const ssize_t n = write(file, contents.data() + written, contents.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

// Written, on the disk and closed; errno tells why not.
bool WriteDurably(const std::string& path, const std::string& contents)
{
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        return false;
    const bool written = WriteAll(file, contents) && fsync(file) == 0;
    const int error = errno;
    const bool closed = close(file) == 0;
    if (!written)
        errno = error;
    return written && closed;
}

// Makes the folder's entries, a rename among them, reach the disk. Best effort: the new
// file is in place already, and some file systems cannot sync a folder.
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

bool ReplaceFile(const std::string& path, const std::string& contents, std::string& reason)
{
    const std::string partial = path + ".part";
    if (!WriteDurably(partial, contents) || std::rename(partial.c_str(), path.c_str()) != 0) {
        reason = std::strerror(errno);
        std::remove(partial.c_str());
        return false;
    }
    SyncFolder(path);
    return true;
}
