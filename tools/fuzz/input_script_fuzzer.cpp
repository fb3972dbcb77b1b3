// libFuzzer target: any bytes as the input-script hook's file, parsed as the hook parses
// it.
// Build with clang: cmake -S . -B build-fuzz -DSKYMENDER_FUZZ=ON (CC=clang CXX=clang++).
#include <cstdint>
#include <string>

#include "platform/input_script.h"
#include "tools/fuzz/fault.h"
#include "tools/fuzz/input_length.h"
#include "tools/fuzz/input_script_play.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzzfolder::InputsUpTo(kMaxInputScriptBytes, argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    fuzzfolder::AbortOnFault(scriptfuzz::ParseScript(text).fault);
    return 0;
}
