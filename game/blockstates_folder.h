#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/regular_file.h"

// Block-state and scene files lie side by side in this folder, relative to the working
// folder.
inline std::string BlockStatePath(const char* name)
{
    return std::string("../assets/blockstates/") + name;
}

// Reads a file of the folder by its path, a regular file of at most maxBytes. Otherwise
// logs "Could not load gamestate file: <path>", with the reason when the file is there
// but refused.
FileStatus ReadBlockStateText(const std::string& path, size_t maxBytes, std::string& text);

// The game's own reader of a file kind: true when it would take the text.
using TextReadBack = bool (*)(std::string_view text, std::string& error);

// Writes text over the file at path, but only what readBack takes, so a save never leaves
// a file the game then refuses: the old file stays and the screen says why. A failed write
// is logged with the system's reason under writeFailureFlags.
bool SaveBlockStateText(const std::string& path, const std::string& text, TextReadBack readBack,
                        int writeFailureFlags);
