// The game heard through OpenAL Soft's wave-file driver, which writes the mix to a file
// (and completes it when the game closes its sound device on the way out).
#include <cstdlib>
#include <fstream>

#include "scripted_game.h"
#include "tests/support/wave_file.h"

namespace {

class GameSoundTest : public ScriptedGameTest {
protected:
    void SetUp() override
    {
        ScriptedGameTest::SetUp();
        std::ofstream(settingsPath) << testwave::DriverSettings(44100, wavePath);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        setenv("ALSOFT_CONF", settingsPath.c_str(), 1);
    }
    void TearDown() override
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        unsetenv("ALSOFT_CONF");
        ScriptedGameTest::TearDown();
    }

    std::filesystem::path settingsPath = folder.root / "alsoft.conf";
    std::filesystem::path wavePath = folder.root / "out.wav";
};

TEST_F(GameSoundTest, SilentUnderTheMainMenuAndTheMusicPlaysOnceTheGameStarts)
{
    const struct {
        const char* name;
        const char* script;
        bool heard;
    } cases[] = {
        {"the main menu", "frames\n30 close\n", false},
        {"the game started with Esc", "frames\n0 keydown Escape\n1 keyup Escape\n30 close\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Play(c.script);
        const std::vector<float> samples = testwave::ReadSamples(wavePath);
        ASSERT_FALSE(samples.empty()) << "the sound device was not closed on the way out";
        const auto [first, last] = testwave::SoundingSpan(samples);
        EXPECT_EQ(first < last, c.heard);
    }
}

}  // namespace
