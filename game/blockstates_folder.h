#pragma once
#include <string>

// Block-state and scene files lie side by side in this folder, relative to the working
// folder.
inline std::string BlockStatePath(const char* name)
{
    return std::string("../assets/blockstates/") + name;
}
