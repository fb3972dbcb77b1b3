#pragma once
#include <string>

// Whole text files by game path ("../assets/blockstates/x.pzl"), read and written as
// bytes, so a file's line breaks are its own.

// False when the file cannot be opened or read.
bool ReadTextFile(const std::string& gamePath, std::string& text);

// Writes the text beside the file ("<file>.part"), flushes it to the disk and renames it
// into place, then flushes the rename: a crash or a power cut at any moment leaves the old
// file or the whole new one. False when it could not be written; the old file is then
// untouched.
bool ReplaceTextFile(const std::string& gamePath, const std::string& text);
