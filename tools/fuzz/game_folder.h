#pragma once
// The fuzzers work in a temporary folder laid out as the game's: the working folder
// "bin" beside "assets/blockstates".
#include <stdlib.h>

#include <filesystem>

namespace fuzzfolder {

inline void WorkInTemporaryGameFolder()
{
    char pattern[] = "/tmp/skymender-fuzz-XXXXXX";
    const std::filesystem::path root = mkdtemp(pattern);
    std::filesystem::create_directories(root / "bin");
    std::filesystem::create_directories(root / "assets" / "blockstates");
    std::filesystem::current_path(root / "bin");
}

}  // namespace fuzzfolder
