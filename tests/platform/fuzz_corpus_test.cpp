// Replays the effect, picture and input-script fuzzers' corpora through the device and
// the hook's reader: every file is taken whole or refused with a reason, and nothing the
// fuzzers check for goes wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "gfx_window.h"
#include "tests/support/corpus_replay.h"
#include "tools/fuzz/effect_play.h"
#include "tools/fuzz/input_script_play.h"
#include "tools/fuzz/picture_play.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(FuzzCorpusTest, EveryEffectFileLoadsWholeOrIsRefused)
{
    GfxWindow screen(64, 64);
    ASSERT_TRUE(screen.device) << screen.error;
    corpustest::ReplayCorpus("effect_file", [&](const fs::path& file) {
        const effectfuzz::Outcome outcome = effectfuzz::LoadAndRun(screen.device.get(), file.string());
        EXPECT_EQ(outcome.fault, "");
        return outcome.loaded;
    });
}

TEST(FuzzCorpusTest, EveryPictureBecomesAWholeTextureOrIsRefused)
{
    GfxWindow screen(64, 64);
    ASSERT_TRUE(screen.device) << screen.error;
    corpustest::ReplayCorpus("png_texture", [&](const fs::path& file) {
        const picturefuzz::Outcome outcome = picturefuzz::LoadTexture(screen.device.get(), file.string());
        EXPECT_EQ(outcome.fault, "");
        return outcome.loaded;
    });
}

TEST(FuzzCorpusTest, EveryInputScriptIsReadWholeOrRefusedWithAShortReason)
{
    corpustest::ReplayCorpus("input_script", [](const fs::path& file) {
        const scriptfuzz::Outcome outcome = scriptfuzz::ParseScript(ReadFile(file));
        EXPECT_EQ(outcome.fault, "");
        return outcome.loaded;
    });
}

}  // namespace
