#pragma once
// A fault a fuzzer found: said on stderr, then the abort for which libFuzzer keeps the
// input.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzfolder {

inline void AbortOnFault(const std::string& fault)
{
    if (fault.empty())
        return;
    std::fprintf(stderr, "Fault: %s\n", fault.c_str());
    std::abort();
}

}  // namespace fuzzfolder
