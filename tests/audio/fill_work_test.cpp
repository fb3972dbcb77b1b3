// The work of sound fills, in its units: no fill is charged more than a fill may do, a
// fill hands over a whole buffer of sound unless it used its work first, and the
// costliest sound the limits let play never falls silent for want of it.
#include <string>
#include <vector>

#include "harness/hostile_sounds.h"
#include "harness/sound_work_shapes.h"
#include "tests/audio/sound_fixture.h"

namespace {

using testsound::SoundTest;

TEST_F(SoundTest, EachFillIsChargedNoMoreThanAFillMayDoAndGivesSoundUntilItsWorkIsUsed)
{
    ASSERT_TRUE(sound.Init());
    const long long fillWork = VorbisReader::WorkPerFill();
    const std::string music = (testsound::SoundsFolder() / "PSM_Ambient_v1.ogg").string();
    for (const testsound::WorkShape& shape : testsound::WorkShapes(music)) {
        SCOPED_TRACE(shape.name);
        const int effect = sound.OpenEffect(WriteFile("shape.ogg", shape.make()).c_str());
        ASSERT_GE(effect, 0);
        SoundManager::StreamInfo& stream = *sound.streams.at(static_cast<unsigned>(effect));
        const long long framesPerFill = SoundManager::kBufferBytes / (2 * stream.info->channels);
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        int stopped = 0;
        for (int fill = 0; fill < 12; ++fill) {
            const long long work = stream.file.WorkDone();
            const long long frames = stream.file.Tell();
            const int builds = stream.file.DecodersBuilt();
            if (!sound.FillBuffer(stream, buffer))
                break;
            const long long charged = stream.file.WorkDone() - work;
            const int built = stream.file.DecodersBuilt() - builds;
            EXPECT_LE(built, 1);
            EXPECT_LE(charged, fillWork + built * VorbisReader::BuildWorkPerFill());
            if (stream.file.Tell() - frames < framesPerFill && !stream.file.AtEnd()) {
                // Short of a whole buffer, it built its one decoder or stopped at the
                // next step its work could not pay for: no step costs a quarter of a fill.
                if (built == 0) {
                    EXPECT_GE(charged, fillWork - fillWork / 4);
                }
                ++stopped;
            }
        }
        alDeleteBuffers(1, &buffer);
        if (shape.sounds) {
            EXPECT_EQ(stopped, 0);
        } else {
            EXPECT_GT(stopped, 0);
        }
        sound.Release();
        ASSERT_TRUE(sound.Init());
    }
}

// A file whose whole pass gives no sound, as a loop: a fill that gives nothing earns
// nothing, so the fills after it, from the file's start again, share what work the fill
// had until one gives a buffer, of silence at the latest.
TEST_F(SoundTest, FillsThatGiveNothingShareTheWorkOfOne)
{
    ASSERT_TRUE(sound.Init());
    // Two links of floor 0 trimmed to nothing: half a fill's work.
    const std::string bytes = testsound::Floor0Chain(480);
    const int loop = sound.OpenLoop(WriteFile("nothing.ogg", bytes).c_str());
    ASSERT_GE(loop, 0);
    SoundManager::StreamInfo& stream = *sound.streams.at(static_cast<unsigned>(loop));
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const long long work = stream.file.WorkDone();
    int empty = 0;
    for (; empty < 100 && !sound.FillBuffer(stream, buffer); ++empty)
        stream.file.Rewind();
    alDeleteBuffers(1, &buffer);
    EXPECT_GT(empty, 0);
    EXPECT_LT(empty, 100);
    EXPECT_LE(stream.file.WorkDone() - work, VorbisReader::WorkPerFill());
}

}  // namespace
