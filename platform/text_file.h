#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>

#include "platform/regular_file.h"

// Whole text files by game path ("../assets/blockstates/x.pzl"), read and written as
// bytes, so a file's line breaks are its own.

// Only a regular file of at most maxBytes is read (regular_file.h); otherwise the reason
// is in error.
FileStatus ReadTextFile(const std::string& gamePath, size_t maxBytes, std::string& text, std::string& error);

// Writes the text to a temporary file of its own beside the file ("<file>.XXXXXX.part",
// made new, locked while it is written), flushes it to the disk and renames it into
// place, then flushes the rename: a crash or a power cut at any moment leaves the old file
// or the whole new one, and two programs saving one file at once leave the whole text of
// one of them. What a killed save left is removed; nothing else beside the file is
// followed, waited on or removed. False when it could not be written, with the system's
// reason in error; the old file is then untouched.
bool ReplaceTextFile(const std::string& gamePath, const std::string& text, std::string& error);

// Where the six letters or digits of a temporary file's name come from: bytes as getrandom
// gives them (its signature), one character from each. getrandom unless a test sets a
// source of its own, to have a name already taken.
using RandomBytesSource = ssize_t (*)(void* buffer, size_t length, unsigned int flags);
void SetTemporaryNameSource(RandomBytesSource source);
