#pragma once
// The fuzzers work in a temporary folder laid out as the game's: the working folder
// "bin" beside "assets/blockstates"; each input becomes a real file there.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzzfolder {

inline void WorkInTemporaryGameFolder()
{
    char pattern[] = "/tmp/skymender-fuzz-XXXXXX";
    const std::filesystem::path root = mkdtemp(pattern);
    std::filesystem::create_directories(root / "bin");
    std::filesystem::create_directories(root / "assets" / "blockstates");
    std::filesystem::current_path(root / "bin");
}

// The input's bytes as the file at path, relative to the working folder.
inline void WriteInput(const std::string& path, const uint8_t* data, size_t size)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzzfolder
