#pragma once
#include <string>

// Whole text files by game path ("../assets/blockstates/x.pzl"), read and written as
// bytes, so a file's line breaks are its own.

// False when the file cannot be opened or read.
bool ReadTextFile(const std::string& gamePath, std::string& text);

// Writes the text beside the file and renames it into place, so the old file stays
// whole until the new one is; false when it could not be written.
bool ReplaceTextFile(const std::string& gamePath, const std::string& text);
