#pragma once
// A fuzzer tries inputs as long as the files it stands for: its reader's size cap is
// its -max_len unless the command line gives one (libFuzzer's default, 4096 bytes, hid a
// crash that needed a longer file).
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace fuzzfolder {

// For LLVMFuzzerInitialize, which may change the arguments libFuzzer then reads.
inline void InputsUpTo(size_t maxBytes, int* argc, char*** argv)
{
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp((*argv)[i], "-max_len=", 9) == 0)
            return;
    }
    static std::string flag;
    static std::vector<char*> arguments;
    flag = "-max_len=" + std::to_string(maxBytes);
    arguments.assign(*argv, *argv + *argc);
    arguments.push_back(flag.data());
    arguments.push_back(nullptr);
    *argc += 1;
    *argv = arguments.data();
}

}  // namespace fuzzfolder
