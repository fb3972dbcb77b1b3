#pragma once
// Files from outside the program are opened only when they are regular files of a size
// their kind can have: a pipe without a writer would hold the game up for ever, a device
// such as /dev/zero never ends, and a huge file would eat the memory. The open never
// blocks, so a pipe is refused at once. The files the program writes are opened the same
// way: never through a link planted at their name, never waiting on a pipe.
#include <cstddef>
#include <cstdio>
#include <string>

enum class FileStatus {
    kOpened,   // a regular file within the size
    kMissing,  // nothing at the path
    kRefused,  // there, but not to be read: the reason says why
};

// Opens the file read-only as a stream (the caller closes it). Otherwise file is null
// and error holds the reason: "cannot be read: <system reason>", "is not a regular file"
// or "is larger than <maxBytes> bytes".
FileStatus OpenRegularFile(const std::string& path, size_t maxBytes, std::FILE*& file, std::string& error);

// The whole file into text, under the same rules: as much as it held when it was opened.
FileStatus ReadRegularFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error);

// Opens the regular file at path for writing, with open's flags added (O_CREAT to make it
// if missing, with O_EXCL only then, O_TRUNC to cut it to empty once it is known to be a
// regular file of no other name); a link at its name is not followed. Otherwise -1,
// with the reason in error: "cannot be written: <system reason>", "is not a regular
// file" or "has other names" (a hard link, when it was to be emptied). The caller
// closes the descriptor.
int OpenRegularFileForWriting(const std::string& path, int flags, std::string& error);
