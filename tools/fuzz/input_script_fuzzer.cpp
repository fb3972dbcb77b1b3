// libFuzzer target: any bytes as the input-script hook's file, read as the hook reads it.
// Build with clang: cmake -S . -B build-fuzz -DSKYMENDER_FUZZ=ON (CC=clang CXX=clang++).
#include <cstdint>

#include "tools/fuzz/fault.h"
#include "tools/fuzz/game_folder.h"
#include "tools/fuzz/input_script_play.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzfolder::WorkInTemporaryGameFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzfolder::WriteInput("script.txt", data, size);
    fuzzfolder::AbortOnFault(scriptfuzz::ReadScript("script.txt").fault);
    return 0;
}
