#pragma once
#include <cstddef>
#include <string>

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
