#pragma once
// Replays a fuzzer's seed corpus, tests/fuzz_corpus/<name>/, in a normal test: each file
// goes through the fuzzer's own play, whose checks the caller turns into expectations.
// A corpus holds files that load as well as files that are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace corpustest {

// play returns whether the file loaded.
inline void ReplayCorpus(const std::string& name, const std::function<bool(const std::filesystem::path&)>& play)
{
    const std::filesystem::path folder = std::filesystem::path(SKYMENDER_SOURCE_DIR) / "tests" / "fuzz_corpus" / name;
    std::vector<std::filesystem::path> files(std::filesystem::directory_iterator(folder), {});
    std::sort(files.begin(), files.end());
    size_t loaded = 0;
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        loaded += play(file);
    }
    EXPECT_GT(loaded, 0u) << name;
    EXPECT_LT(loaded, files.size()) << name;
}

}  // namespace corpustest
