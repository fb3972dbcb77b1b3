#include "platform/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/paths.h"

namespace {

bool WriteAll(int file, const std::string& text)
{
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(file, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

// Written, on the disk and closed.
bool WriteDurably(const std::string& path, const std::string& text)
{
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0)
        return false;
    const bool written = WriteAll(file, text) && fsync(file) == 0;
    return close(file) == 0 && written;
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

bool ReadTextFile(const std::string& gamePath, std::string& text)
{
    std::ifstream in(HostPath(gamePath), std::ios::binary);
    if (!in)
        return false;
    std::ostringstream contents;
    contents << in.rdbuf();
    text = contents.str();
    return !in.bad();
}

bool ReplaceTextFile(const std::string& gamePath, const std::string& text)
{
    const std::string target = HostPath(gamePath);
    const std::string partial = target + ".part";
    if (!WriteDurably(partial, text) || std::rename(partial.c_str(), target.c_str()) != 0) {
        std::remove(partial.c_str());
        return false;
    }
    SyncFolder(target);
    return true;
}
