#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/paths.h"

namespace {

// "<file>.XXXXXX.part": six letters or digits of the save's own choosing.
constexpr const char* kTemporaryEnd = ".part";
constexpr size_t kUniqueLength = 6;
// Names taken by chance, or swept away while their file was being made, before a save
// gives up.
constexpr int kNameAttempts = 100;

RandomBytesSource gNameSource = getrandom;

std::string FolderOf(const std::string& path)
{
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

bool IsTemporaryName(const std::string& name, const std::string& fileName)
{
    const size_t end = std::strlen(kTemporaryEnd);
    if (name.size() != fileName.size() + 1 + kUniqueLength + end || name.compare(0, fileName.size(), fileName) != 0 ||
        name[fileName.size()] != '.' || name.compare(name.size() - end, end, kTemporaryEnd) != 0)
        return false;
    for (size_t i = fileName.size() + 1; i < fileName.size() + 1 + kUniqueLength; ++i) {
        if (!std::isalnum(static_cast<unsigned char>(name[i])))
            return false;
    }
    return true;
}

std::string TemporaryName(const std::string& target)
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[kUniqueLength] = {};
    if (gNameSource(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
        return "";
    std::string name = target + '.';
    for (const unsigned char byte : bytes)
        name += kAlphabet[byte % (sizeof kAlphabet - 1)];
    return name + kTemporaryEnd;
}

// A save holds a lock on its temporary file from its making until it is renamed into
// place or removed. One named as ours whose lock can be taken was left by a save that
// was killed: it goes. Anything else of the name (a link, a folder, a pipe, another's
// file being written) is left as it is.
void RemoveLeftovers(const std::string& target)
{
    const std::string fileName = std::filesystem::path(target).filename().string();
    std::error_code failed;
    for (std::filesystem::directory_iterator entry(FolderOf(target), failed);
         !failed && entry != std::filesystem::directory_iterator(); entry.increment(failed)) {
        const std::string path = entry->path().string();
        if (!IsTemporaryName(entry->path().filename().string(), fileName))
            continue;
        std::string refused;
        const int file = OpenRegularFileForWriting(path, 0, refused);
        if (file < 0)
            continue;
        if (flock(file, LOCK_EX | LOCK_NB) == 0)
            unlink(path.c_str());
        close(file);
    }
}

// A new temporary file of our own beside the target, made exclusively and locked;
// otherwise -1 with errno from the call that failed.
int MakeTemporaryFile(const std::string& target, std::string& path)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        path = TemporaryName(target);
        if (path.empty())
            return -1;
        std::string refused;
        const int file = OpenRegularFileForWriting(path, O_CREAT | O_EXCL, refused);
        if (file < 0 && errno == EEXIST)
            continue;
        if (file < 0)
            return -1;
        // Between the making and the lock another save may have taken it for a killed
        // one's and removed it: then it is not ours to write.
        struct stat status = {};
        if (flock(file, LOCK_EX | LOCK_NB) == 0) {
            if (fstat(file, &status) == 0 && status.st_nlink > 0)
                return file;
        } else if (errno != EWOULDBLOCK) {
            // A file system that cannot lock (some network and FUSE ones) fails every
            // name alike: the save fails with that reason and leaves nothing behind.
            const int reason = errno;
            unlink(path.c_str());
            close(file);
            errno = reason;
            return -1;
        }
        close(file);
    }
    errno = EEXIST;
    return -1;
}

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

// Makes the folder's entries, the rename among them, reach the disk. Best effort: the
// new file is in place already, and some file systems cannot sync a folder.
void SyncFolder(const std::string& path)
{
    const int handle = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

void SetTemporaryNameSource(RandomBytesSource source)
{
    gNameSource = source;
}

bool ReplaceTextFile(const std::string& gamePath, const std::string& text, std::string& error)
{
    const std::string target = HostPath(gamePath);
    RemoveLeftovers(target);
    std::string partial;
    const int file = MakeTemporaryFile(target, partial);
    if (file < 0) {
        error = std::strerror(errno);
        return false;
    }
    // Closed, and so unlocked, only once the name is gone, renamed or removed; with the
    // text flushed, the close has nothing left to fail on.
    const bool replaced = WriteAll(file, text) && fsync(file) == 0 && std::rename(partial.c_str(), target.c_str()) == 0;
    if (!replaced) {
        error = std::strerror(errno);
        unlink(partial.c_str());
    }
    close(file);
    if (replaced)
        SyncFolder(target);
    return replaced;
}
