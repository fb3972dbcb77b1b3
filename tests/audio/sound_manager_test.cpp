// The sound manager's streams and queues on OpenAL Soft's null driver.
#include <sys/resource.h>

#include <algorithm>
#include <fstream>

#include "harness/codebook_attack.h"
#include "tests/audio/sound_fixture.h"
#include "harness/vorbis_shapes.h"
#include "tests/support/sound_match.h"

using testsound::SoundTest;

namespace {

// Polls the condition while the mixer plays; the bound only keeps a broken build from
// hanging, it is not what the test measures.
template <typename Condition>
bool WhilePlaying(Condition condition)
{
    for (int i = 0; i < 4000; ++i) {
        if (condition())
            return true;
        usleep(5000);
    }
    return false;
}

// The stream of the file again, page by page, with its comment header given and its
// audio pages numbered on from `firstAudioPage` (when not negative), as tools that tag a
// file or cut it out of a longer stream write it.
std::string Rewritten(const std::string& bytes, const ogg_packet* comment, long firstAudioPage)
{
    std::string out;
    testsound::Repack(bytes, [&](ogg_stream_state& to, ogg_packet* packet, int number) {
        if (packet && number == 2 && comment) {
            ogg_packet tagged = *comment;
            tagged.packetno = packet->packetno;
            ogg_stream_packetin(&to, &tagged);
        } else if (packet) {
            ogg_stream_packetin(&to, packet);
        }
        const bool flush = !packet || number == 3;
        ogg_page page;
        while (flush ? ogg_stream_flush(&to, &page) : ogg_stream_pageout(&to, &page)) {
            out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
            out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
        }
        if (number == 3 && firstAudioPage >= 0)
            to.pageno = firstAudioPage;
    });
    return out;
}

// The process's peak resident memory so far.
long PeakMemoryKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

TEST_F(SoundTest, WithoutADeviceNothingOpensAndEveryCallIsIgnored)
{
    const std::string path = WriteMono("tone.ogg", 1000);
    EXPECT_EQ(sound.OpenLoop(path.c_str()), -1);
    EXPECT_EQ(sound.OpenEffect(path.c_str()), -1);
    sound.Restart(-1, true);
    sound.SetGain(-1, 0.5f);
    sound.SetFade(-1, 0.0f, -5.0f);
    Frame(0.1f);
    EXPECT_TRUE(sound.streams.empty());
    EXPECT_TRUE(sound.fades.empty());
    EXPECT_TRUE(sound.restarts.empty());
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(SoundTest, APathOpensOnceAsALoopAndOnceAsAnEffect)
{
    ASSERT_TRUE(sound.Init());
    const std::string path = WriteMono("tone.ogg", 3 * testsound::kMonoFramesPerBuffer);
    const int loop = sound.OpenLoop(path.c_str());
    const int effect = sound.OpenEffect(path.c_str());
    ASSERT_GE(loop, 0);
    ASSERT_GE(effect, 0);
    EXPECT_NE(loop, effect);
    EXPECT_EQ(sound.OpenLoop(path.c_str()), loop);
    EXPECT_EQ(sound.OpenEffect(path.c_str()), effect);
    EXPECT_EQ(sound.streams.size(), 2u);
    // A new loop waits, silent, at gain 1 until it is started; an effect has no fade.
    EXPECT_EQ(SourceInt(loop, AL_SOURCE_STATE), AL_INITIAL);
    ASSERT_EQ(sound.fades.count(loop), 1u);
    EXPECT_EQ(sound.fades[loop].gain, 1.0f);
    EXPECT_EQ(sound.fades[loop].rate, 0.0f);
    EXPECT_EQ(sound.fades.count(effect), 0u);
    // A frame leaves an unstarted loop alone.
    Frame(0.1f);
    EXPECT_EQ(SourceInt(loop, AL_SOURCE_STATE), AL_INITIAL);
}

TEST_F(SoundTest, RestartQueuesTheBuffersTheStreamFills)
{
    ASSERT_TRUE(sound.Init());
    const struct {
        const char* name;
        std::vector<std::vector<float>> channels;
        int queued;
    } cases[] = {
        {"shorter than one buffer", {testsound::Tone(1000, 450.0f)}, 1},
        {"three mono buffers", {testsound::Tone(3 * testsound::kMonoFramesPerBuffer - 100, 450.0f)}, 3},
        {"two stereo buffers",
         {testsound::Tone(2 * testsound::kStereoFramesPerBuffer - 100, 450.0f),
          testsound::Tone(2 * testsound::kStereoFramesPerBuffer - 100, 300.0f)},
         2},
        {"longer than all eight", {testsound::Tone(9 * testsound::kMonoFramesPerBuffer, 450.0f)}, 8},
        {"empty", {{}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int source = sound.OpenEffect(WriteStream(std::string(c.name) + ".ogg", c.channels).c_str());
        ASSERT_GE(source, 0);
        sound.Restart(source, true);
        EXPECT_EQ(SourceInt(source, AL_BUFFERS_QUEUED), c.queued);
        // Started again, it starts over with the same queue.
        sound.Restart(source, true);
        EXPECT_EQ(SourceInt(source, AL_BUFFERS_QUEUED), c.queued);
        EXPECT_EQ(sound.restarts[source], 2);
    }
    // An empty stream is no error.
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(SoundTest, AnEffectPlaysOnceAndStopsUntilRestarted)
{
    ASSERT_TRUE(sound.Init());
    const int source = sound.OpenEffect(WriteMono("click.ogg", 2000).c_str());
    sound.Restart(source, true);
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), AL_PLAYING);
    ASSERT_TRUE(WhilePlaying([&] {
        Frame(1.0f / 60.0f);
        return SourceInt(source, AL_SOURCE_STATE) == AL_STOPPED;
    }));
    // Nothing left to queue: it stays stopped, frame after frame.
    Frame(1.0f / 60.0f);
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), AL_STOPPED);
    EXPECT_EQ(SourceInt(source, AL_BUFFERS_QUEUED), 0);
    sound.Restart(source, true);
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_EQ(SourceInt(source, AL_BUFFERS_QUEUED), 1);
}

// A loop that fits into one buffer runs dry after every pass; it starts over instead
// of falling silent for the rest of the run.
TEST_F(SoundTest, ALoopShorterThanOneBufferStartsOverWhenItRunsDry)
{
    ASSERT_TRUE(sound.Init());
    const int source = sound.OpenLoop(WriteMono("short.ogg", 2000).c_str());
    sound.Restart(source, true);
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(WhilePlaying([&] { return SourceInt(source, AL_SOURCE_STATE) == AL_STOPPED; }));
        Frame(1.0f / 60.0f);
        EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), AL_PLAYING);
        EXPECT_EQ(SourceInt(source, AL_BUFFERS_QUEUED), 1);
    }
    // Only the game's own starts count.
    EXPECT_EQ(sound.restarts[source], 1);
}

TEST_F(SoundTest, ALoopRefillsFromItsStartAtItsEnd)
{
    ASSERT_TRUE(sound.Init());
    // Two and a half buffers: the queue holds three and refills the played ones.
    const int source =
        sound.OpenLoop(WriteMono("loop.ogg", 5 * testsound::kMonoFramesPerBuffer / 2).c_str());
    sound.Restart(source, true);
    ASSERT_EQ(SourceInt(source, AL_BUFFERS_QUEUED), 3);
    // Once the first buffer has played, the frame finds the stream at its end and
    // refills that buffer from the start, keeping three queued.
    ASSERT_TRUE(WhilePlaying([&] { return SourceInt(source, AL_BUFFERS_PROCESSED) > 0; }));
    Frame(1.0f / 60.0f);
    EXPECT_EQ(SourceInt(source, AL_BUFFERS_QUEUED), 3);
    EXPECT_EQ(SourceInt(source, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_GT(sound.streams.at(static_cast<unsigned>(source))->file.Tell(), 0);
}

TEST_F(SoundTest, FadesStepWithTheFrameTimeAndStopOnTheirTarget)
{
    ASSERT_TRUE(sound.Init());
    const int source = sound.OpenLoop(WriteMono("music.ogg", 1000).c_str());
    const struct {
        const char* name;
        float gain, target, rate;
        int frames;
        float frameSeconds;
        float gainAfter, rateAfter;
    } cases[] = {
        {"down at -5 from 1 reaches 0 in 0.2 s", 1.0f, 0.0f, -5.0f, 4, 0.05f, 0.0f, -5.0f},
        {"and stays there", 1.0f, 0.0f, -5.0f, 8, 0.05f, 0.0f, 0.0f},
        {"halfway after 0.1 s", 1.0f, 0.0f, -5.0f, 2, 0.05f, 0.5f, -5.0f},
        {"up at 0.5 stops on 1", 0.0f, 1.0f, 0.5f, 3, 1.0f, 1.0f, 0.0f},
        {"up, on its way", 0.0f, 1.0f, 0.5f, 1, 1.0f, 0.5f, 0.5f},
        {"up, pointing away from a lower target, snaps to it", 0.8f, 0.2f, 0.5f, 1, 0.01f, 0.2f, 0.0f},
        {"down, pointing away from a higher target, snaps to it", 0.2f, 0.9f, -0.5f, 1, 0.01f, 0.9f, 0.0f},
        {"no fade keeps its gain", 0.4f, 0.0f, 0.0f, 5, 0.1f, 0.4f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sound.SetGain(source, c.gain);
        sound.SetFade(source, c.target, c.rate);
        for (int i = 0; i < c.frames; ++i)
            Frame(c.frameSeconds);
        EXPECT_FLOAT_EQ(sound.fades[source].gain, c.gainAfter);
        EXPECT_EQ(sound.fades[source].rate, c.rateAfter);
        // The source plays at that gain.
        ALfloat applied = -1.0f;
        alGetSourcef(static_cast<ALuint>(source), AL_GAIN, &applied);
        EXPECT_FLOAT_EQ(applied, c.gainAfter);
    }
}

TEST_F(SoundTest, AGainSetDuringAFadeCarriesTheFadeOnFromThere)
{
    ASSERT_TRUE(sound.Init());
    const int source = sound.OpenLoop(WriteMono("music.ogg", 1000).c_str());
    sound.SetGain(source, 0.0f);
    sound.SetFade(source, 1.0f, 0.5f);
    Frame(0.5f);
    sound.SetGain(source, 0.1f);
    Frame(0.5f);
    EXPECT_FLOAT_EQ(sound.fades[source].gain, 0.35f);
    EXPECT_EQ(sound.fades[source].rate, 0.5f);
}

TEST_F(SoundTest, FilesThatCannotPlayAreRefusedWithALine)
{
    ASSERT_TRUE(sound.Init());
    const std::string garbage = WriteFile("garbage.ogg", std::string(5000, 'x'));
    std::string truncated;
    {
        const std::string whole = WriteMono("whole.ogg", 5000);
        std::ifstream in(whole, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        truncated = WriteFile("truncated.ogg", bytes.substr(0, 60));
    }
    const std::vector<std::vector<float>> sixChannels(6, testsound::Tone(4000, 450.0f));
    const std::string surround = WriteStream("surround.ogg", sixChannels);
    const std::string missing = (folder / "missing.ogg").string();
    // A setup header that ends after its codebooks; then headers past what the game's
    // sounds need: many bytes of them, codebooks said in a few bytes.
    using testsound::CodebookAttack;
    using testsound::CodeLengths;
    const std::string unfinished = WriteFile("unfinished.ogg", CodebookAttack(1, 1000, CodeLengths::kSparse));
    const std::string wordy = WriteFile("wordy.ogg", CodebookAttack(1, 300000, CodeLengths::kSparse));
    const std::string terse = WriteFile("terse.ogg", CodebookAttack(16, 1 << 20, CodeLengths::kOrdered));
    // Partition maps that cost hundreds of MB to build, and a codebook libvorbis cannot
    // build a decoder for (after which it divides by zero).
    const std::string residues = WriteFile("residues.ogg", testsound::WriteVorbisShape(testsound::ResidueMapAttack()));
    const std::string undecodable =
        WriteFile("undecodable.ogg", testsound::WriteVorbisShape(testsound::UndecodableCodebook()));

    const struct {
        std::string path;
        std::vector<std::string> lines;  // for each open
    } cases[] = {
        {missing, {"Could not open Ogg file: " + missing + "."}},
        {garbage, {"Could not open Ogg stream.", garbage + ": not Vorbis data (OV_ENOTVORBIS)."}},
        {truncated, {"Could not open Ogg stream.", truncated + ": not Vorbis data (OV_ENOTVORBIS)."}},
        {unfinished, {"Could not open Ogg stream.", unfinished + ": a damaged or missing Vorbis header (OV_EBADHEADER)."}},
        {surround, {"Could not play Ogg stream of 6 channels: " + surround + "."}},
        {wordy, {"Could not open Ogg file: " + wordy + ": holds Vorbis headers of more than 65536 bytes."}},
        {terse, {"Could not open Ogg file: " + terse + ": holds Vorbis codebooks of more than 262144 values."}},
        {residues, {"Could not open Ogg file: " + residues +
                    ": holds Vorbis headers whose decoder would take more than 4194304 bytes."}},
        {undecodable,
         {"Could not open Ogg file: " + undecodable + ": holds a Vorbis codebook whose codes libvorbis cannot decode."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const size_t before = LogLines().size();
        EXPECT_EQ(sound.OpenLoop(c.path.c_str()), -1);
        EXPECT_EQ(sound.OpenEffect(c.path.c_str()), -1);
        const std::vector<std::string> lines = LogLines();
        std::vector<std::string> expected = c.lines;
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(before), lines.end()), expected);
    }
    EXPECT_TRUE(sound.streams.empty());
    EXPECT_TRUE(sound.loops.empty());
    EXPECT_TRUE(sound.effects.empty());
}

// A chained file plays link after link, each checked as it is reached: it ends where a
// link cannot play, with a line said once however often a loop comes to it; a link of
// another channel count or rate cannot play on in the same buffers.
TEST_F(SoundTest, AChainPlaysLinkAfterLinkAndEndsWhereALinkCannotPlay)
{
    ASSERT_TRUE(sound.Init());
    const auto bytesOf = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string first = bytesOf(WriteMono("first.ogg", 1000));
    const std::string second = bytesOf(WriteMono("second.ogg", 2000, 300.0f));
    const std::string stereo =
        bytesOf(WriteStream("stereo.ogg", {testsound::Tone(500, 450.0f), testsound::Tone(500, 300.0f)}));
    const std::string wordy = testsound::CodebookAttack(1, 300000, testsound::CodeLengths::kSparse, 7);
    const struct {
        const char* name;
        std::string bytes;
        long long frames;
        std::string end;  // what the line says ends it
    } chains[] = {
        {"two links", first + second, 3000, ""},
        {"then a stereo link", first + second + stereo + first, 3000,
         "it holds a link of 2 channels at 44100 Hz after one of 1 channel at 44100 Hz"},
        {"then headers past the limits", first + wordy + second, 1000,
         "it holds Vorbis headers of more than 65536 bytes"},
    };
    for (const auto& chain : chains) {
        SCOPED_TRACE(chain.name);
        const size_t before = LogLines().size();
        const std::string path = WriteFile(std::string(chain.name) + ".ogg", chain.bytes);
        const int source = sound.OpenLoop(path.c_str());
        ASSERT_GE(source, 0);
        SoundManager::StreamInfo& stream = *sound.streams.at(static_cast<unsigned>(source));
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        for (int pass = 0; pass < 3; ++pass) {
            sound.Restart(source, true);
            while (sound.FillBuffer(stream, buffer)) {
            }
            EXPECT_EQ(stream.file.Tell(), chain.frames);
        }
        alDeleteBuffers(1, &buffer);
        std::vector<std::string> expected;
        if (!chain.end.empty())
            expected.push_back("Ogg file " + path + " ends early: " + chain.end + ".");
        const std::vector<std::string> lines = LogLines();
        EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<long>(before), lines.end()), expected);
    }
}

// libvorbis builds its decoder whole from a setup header, and a few bytes of one can ask
// for hundreds of MB: codebooks whose entries cost a file two bits each or nothing at all
// (a sound file of the allowed size once took over a gigabyte), taken as the header is
// read, or residues' partition maps, taken as the sound first plays. Refused unread,
// such files cost no more than a sound that plays.
TEST_F(SoundTest, CostlySetupHeadersCostNoMoreMemoryThanASoundThatPlays)
{
    ASSERT_TRUE(sound.Init());
    using testsound::CodebookAttack;
    using testsound::CodeLengths;
    using testsound::kMaxCodebookEntries;
    // Some 220, 270 and 260 MB for libvorbis, from 6.3 MB, 400 bytes and 6 KB.
    const std::string files[] = {
        WriteFile("sparse.ogg", CodebookAttack(3, kMaxCodebookEntries, CodeLengths::kSparse)),
        WriteFile("ordered.ogg", CodebookAttack(32, kMaxCodebookEntries, CodeLengths::kOrdered)),
        WriteFile("residues.ogg", testsound::WriteVorbisShape(testsound::ResidueMapAttack())),
    };
    const std::string clean = WriteMono("clean.ogg", 3 * testsound::kMonoFramesPerBuffer);
    const auto openAndPlay = [&](const std::string& file) {
        const int loop = sound.OpenLoop(file.c_str());
        const int effect = sound.OpenEffect(file.c_str());
        for (const int source : {loop, effect}) {
            if (source >= 0)
                sound.Restart(source, true);
        }
        Frame(0.1f);
        return std::pair(loop, effect);
    };
    const auto [cleanLoop, cleanEffect] = openAndPlay(clean);
    ASSERT_GE(cleanLoop, 0);
    ASSERT_GE(cleanEffect, 0);
    const long cleanPeak = PeakMemoryKb();
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        EXPECT_EQ(openAndPlay(file), std::pair(-1, -1));
        EXPECT_LT(PeakMemoryKb() - cleanPeak, 16 * 1024);
    }
}

TEST_F(SoundTest, ReleaseClosesEveryStreamAndTheDevice)
{
    ASSERT_TRUE(sound.Init());
    const int loop = sound.OpenLoop(WriteMono("loop.ogg", 20000).c_str());
    const int effect = sound.OpenEffect(WriteMono("effect.ogg", 2000).c_str());
    sound.Restart(loop, true);
    sound.Restart(effect, true);
    sound.Release();
    EXPECT_FALSE(sound.enabled);
    EXPECT_TRUE(sound.streams.empty());
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    // Sound can come up again afterwards.
    ASSERT_TRUE(sound.Init());
    EXPECT_GE(sound.OpenLoop((folder / "loop.ogg").c_str()), 0);
}

// Every few hundred bytes of this stream a page is missing: decoding meets a couple of
// dozen holes, each after a stretch of sound.
TEST_F(SoundTest, ADamagedStreamPlaysWhatItCanAndLogsOnlyItsFirstErrors)
{
    ASSERT_TRUE(sound.Init());
    const std::string torn = WriteTornCopy("torn.ogg", WriteMono("whole.ogg", 3 * testsound::kMonoFramesPerBuffer));
    const int effect = sound.OpenEffect(torn.c_str());
    ASSERT_GE(effect, 0);
    sound.Restart(effect, false);
    EXPECT_GT(SourceInt(effect, AL_BUFFERS_QUEUED), 0);
    EXPECT_EQ(LogLines(), std::vector<std::string>(SoundManager::kMaxReadErrors, "sound error: " + torn));
}

// A file tagged with a cover picture, and one cut out of a longer stream whose audio pages
// keep their numbers past a gap after the headers, play as vorbisfile plays them: the
// same samples, and nothing in the log.
TEST_F(SoundTest, ATaggedFileAndOneCutFromALongerStreamPlayAsVorbisfilePlaysThem)
{
    ASSERT_TRUE(sound.Init());
    const std::string plain = WriteMono("plain.ogg", 3 * testsound::kMonoFramesPerBuffer);
    std::ifstream in(plain, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    vorbis_comment tags;
    vorbis_comment_init(&tags);
    vorbis_comment_add_tag(&tags, "METADATA_BLOCK_PICTURE", std::string(250000, 'A').c_str());
    ogg_packet cover;
    vorbis_commentheader_out(&tags, &cover);
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"a cover of 250 KB", Rewritten(bytes, &cover, -1)},
        {"cut from a longer stream", Rewritten(bytes, nullptr, 19)},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const std::string path = WriteFile(std::string(file.name) + ".ogg", file.bytes);
        const int effect = sound.OpenEffect(path.c_str());
        ASSERT_GE(effect, 0);
        SoundManager::StreamInfo& stream = *sound.streams.at(static_cast<unsigned>(effect));
        std::vector<int16_t> played;
        for (int pass = 0; pass < 2; ++pass) {
            stream.file.Rewind();
            char chunk[SoundManager::kBufferBytes];
            for (long got; (got = stream.file.Read(chunk, sizeof chunk)) != 0;) {
                ASSERT_GT(got, 0);
                stream.file.Earn(got);
                const auto* samples = reinterpret_cast<const int16_t*>(chunk);
                played.insert(played.end(), samples, samples + got / 2);
            }
        }
        std::vector<int16_t> expected = testwave::DecodeOgg(path).samples;
        ASSERT_EQ(expected.size(), static_cast<size_t>(3 * testsound::kMonoFramesPerBuffer));
        expected.insert(expected.end(), expected.begin(), expected.end());
        EXPECT_TRUE(played == expected);
        EXPECT_TRUE(LogLines().empty());
    }
    ogg_packet_clear(&cover);
    vorbis_comment_clear(&tags);
}

// A device has only so many sources (OpenAL Soft's setting, here 2): a stream past them
// is refused with a line, and those opened before play on. OpenAL Soft reads its
// settings once per process, as CTest runs every test.
TEST_F(SoundTest, AStreamPastTheDevicesSourcesIsRefused)
{
    const std::string settings = WriteFile("alsoft.conf", "[general]\nsources = 2\n");
    setenv("ALSOFT_CONF", settings.c_str(), 1);
    ASSERT_TRUE(sound.Init());
    std::vector<std::string> paths;
    std::vector<int> sources;
    for (const char* name : {"a.ogg", "b.ogg", "c.ogg", "d.ogg"}) {
        paths.push_back(WriteMono(name, 1000));
        sources.push_back(sound.OpenEffect(paths.back().c_str()));
    }
    unsetenv("ALSOFT_CONF");
    EXPECT_GE(sources[0], 0);
    EXPECT_GE(sources[1], 0);
    EXPECT_EQ(sources[2], -1);
    EXPECT_EQ(sources[3], -1);
    EXPECT_EQ(sound.streams.size(), 2u);
    EXPECT_EQ(sound.effects.size(), 2u);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Could not play Ogg stream: " + paths[2] + ": no OpenAL source left.",
                                                    "Could not play Ogg stream: " + paths[3] + ": no OpenAL source left."}));
    sound.Restart(sources[0], true);
    Frame(0.1f);
    EXPECT_EQ(SourceInt(sources[0], AL_BUFFERS_QUEUED), 1);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}
