#pragma once
// A fuzzer tries inputs as long as the files it stands for: its reader's size cap is
// its -max_len unless the command line gives one (libFuzzer's default, 4096 bytes, hid a
// crash that needed a longer file).
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace fuzzfolder {

// For LLVMFuzzerInitialize, which may change the arguments libFuzzer then reads: each
// "-name=value" flag is added unless the command line gives that name. Once per run.
inline void DefaultFlags(const std::vector<std::string>& flags, int* argc, char*** argv)
{
    static std::vector<std::string> added;
    static std::vector<char*> arguments;
    arguments.assign(*argv, *argv + *argc);
    for (const std::string& flag : flags) {
        const size_t nameLength = flag.find('=') + 1;
        bool given = false;
        for (int i = 1; i < *argc; ++i)
            given = given || std::strncmp((*argv)[i], flag.c_str(), nameLength) == 0;
        if (!given)
            added.push_back(flag);
    }
    for (std::string& flag : added)
        arguments.push_back(flag.data());
    *argc = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    *argv = arguments.data();
}

inline std::string MaxLenFlag(size_t maxBytes)
{
    return "-max_len=" + std::to_string(maxBytes);
}

inline void InputsUpTo(size_t maxBytes, int* argc, char*** argv)
{
    DefaultFlags({MaxLenFlag(maxBytes)}, argc, argv);
}

}  // namespace fuzzfolder
