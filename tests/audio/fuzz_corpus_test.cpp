// Replays the Ogg fuzzer's corpus through the sound manager: every file plays as music
// and as an effect, or is refused both ways, and nothing the fuzzer checks for goes wrong.
#include <filesystem>

#include "tests/audio/sound_fixture.h"
#include "tests/support/corpus_replay.h"
#include "tools/fuzz/sound_play.h"

using testsound::SoundTest;

namespace {

class FuzzCorpusTest : public SoundTest {};

TEST_F(FuzzCorpusTest, EveryOggFilePlaysBothWaysOrIsRefused)
{
    corpustest::ReplayCorpus("ogg_sound", [&](const std::filesystem::path& file) {
        EXPECT_TRUE(sound.Init());
        const soundfuzz::Outcome outcome = soundfuzz::PlayBothWays(sound, file.string());
        sound.Release();
        EXPECT_EQ(outcome.fault, "");
        return outcome.loaded;
    });
}

}  // namespace
