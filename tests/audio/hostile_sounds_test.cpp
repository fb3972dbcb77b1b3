// Hostile sound files through the game's own sound path: each is opened as music and as
// an effect, played to its end and again from its start, as a loop plays; or refused
// with its line. None hangs, crashes, or takes more memory than a sound the game plays
// and the budget of its two streams.
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "audio/vorbis_headers.h"
#include "tests/audio/heap_peak.h"
#include "harness/hostile_sounds.h"
#include "tests/audio/sound_fixture.h"
#include "tools/fuzz/sound_play.h"

namespace {

using testsound::SoundTest;

// Each file plays in a child process under a limit of CPU time, which a hang meets in
// seconds however loaded the machine is; all the files here take a tenth of it together.
constexpr rlim_t kCpuSeconds = 20;

void SayItHangs(int)
{
    static const char kSaid[] = "it used all the CPU time it was given: it hangs\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kSaid, sizeof kSaid - 1);
    std::_Exit(2);
}

struct Hostile {
    const char* name;
    std::function<std::string()> make;
    // The log's lines for the file, "%s" standing for its path; the refusal comes once
    // for each way it is opened, a line of a sound that ends early once for each stream.
    std::vector<std::string> lines;
    bool plays;
};

std::string Line(std::string line, const std::string& path)
{
    if (const size_t at = line.find("%s"); at != std::string::npos)
        line.replace(at, 2, path);
    return line;
}

class HostileSoundTest : public SoundTest {
protected:
    // In the child: what playing the file through the game's sound path takes of the
    // heap, and whether it did what the case says; exits 0 when it did.
    [[noreturn]] void PlayInChild(const Hostile& hostile, const std::string& path, size_t cleanTaken)
    {
        std::signal(SIGXCPU, SayItHangs);
        const rlimit cpu{kCpuSeconds, kCpuSeconds + 5};
        setrlimit(RLIMIT_CPU, &cpu);
        int failures = 0;
        const auto fail = [&](const std::string& what) {
            std::fprintf(stderr, "%s: %s\n", hostile.name, what.c_str());
            ++failures;
        };
        if (!sound.Init())
            fail("no sound device");
        soundfuzz::Outcome outcome;
        const size_t taken = testheap::PeakGrowth([&] { outcome = soundfuzz::PlayBothWays(sound, path); });
        if (!outcome.fault.empty())
            fail(outcome.fault);
        if (outcome.loaded != hostile.plays)
            fail(outcome.loaded ? "it played" : "it was refused");
        if (taken > cleanTaken + 2 * kMaxVorbisHeapBytes)
            fail("it took " + std::to_string(taken) + " bytes, a clean sound " + std::to_string(cleanTaken));
        std::vector<std::string> expected;
        for (const std::string& line : hostile.lines)
            expected.push_back(Line(line, path));
        if (LogLines() != expected) {
            std::string said;
            for (const std::string& line : LogLines())
                said += "\n  " + line;
            fail("the log says:" + said);
        }
        sound.Release();
        std::filesystem::remove_all(folder);
        std::fflush(stderr);
        std::_Exit(failures == 0 ? 0 : 1);
    }

    size_t CleanTaken()
    {
        EXPECT_TRUE(sound.Init());
        const std::string clean = WriteMono("clean.ogg", 3 * testsound::kMonoFramesPerBuffer);
        const size_t taken = testheap::PeakGrowth([&] { soundfuzz::PlayBothWays(sound, clean); });
        sound.Release();
        return taken;
    }
};

TEST_F(HostileSoundTest, EachPlaysToItsEndAndAgainOrIsRefusedWithItsLine)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string unending =
        "Ogg file %s ends early: it holds an Ogg packet that would take its decoder past 4194304 bytes.";
    const Hostile hostiles[] = {
        {"an extra codebook of values in no dimensions", testsound::ZeroDimensionLatticeBook,
         {"Could not open Ogg file: %s: holds a Vorbis codebook of values in no dimensions.",
          "Could not open Ogg file: %s: holds a Vorbis codebook of values in no dimensions."},
         false},
        {"a residue 0 whose stage book has no dimensions", testsound::ZeroDimensionStageBook,
         {"Could not open Ogg file: %s: holds a Vorbis codebook of values in no dimensions.",
          "Could not open Ogg file: %s: holds a Vorbis codebook of values in no dimensions."},
         false},
        {"a last packet that never ends, 4 MB", [] { return testsound::UnendingPacket(4 << 20); },
         {unending, unending}, true},
        {"a link hidden in the pages of a stream", testsound::HiddenLink, {}, true},
        {"a tail of another stream's empty pages, 4 MB", [] { return testsound::OtherStreamsTail(4 << 20); }, {},
         true},
        {"a tail of empty packets, 4 MB", [] { return testsound::EmptyPackets(4 << 20); }, {}, true},
        {"a codebook of 227,000 entries", [] { return testsound::LargeCodebook(227000); }, {}, true},
        {"a link of 65 streams", [] { return testsound::CrowdedLink(64); }, {}, true},
    };
    const size_t cleanTaken = CleanTaken();
    for (const Hostile& hostile : hostiles) {
        SCOPED_TRACE(hostile.name);
        const std::string path = WriteFile("hostile.ogg", hostile.make());
        EXPECT_EXIT(PlayInChild(hostile, path, cleanTaken), ::testing::ExitedWithCode(0), "");
    }
}

// A fill reads no more of the file than the work it is charged for pays, however little
// sound the file holds for it: runs of empty packets, of empty pages of another stream,
// or of a packet that is never whole. A fill that finds no sound in its work is silence,
// and a whole buffer of it. Bytes read are counted by the kernel (/proc/self/io).
TEST_F(HostileSoundTest, AFillReadsNoMoreOfTheFileThanItsWork)
{
    ASSERT_TRUE(sound.Init());
    const auto bytesRead = [] {
        std::ifstream io("/proc/self/io");
        for (std::string key; io >> key;) {
            long long value = 0;
            io >> value;
            if (key == "rchar:")
                return value;
        }
        return -1LL;
    };
    // Beyond what the work pays for, a page the reader holds and a read.
    constexpr long long kUnpaid = 65307 + 4096;
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"empty packets", testsound::EmptyPackets(2 << 20)},
        {"another stream's empty pages", testsound::OtherStreamsTail(8 << 20)},
        {"a packet never whole", testsound::UnendingPacket(2 << 20)},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const int effect = sound.OpenEffect(WriteFile(std::string(file.name) + ".ogg", file.bytes).c_str());
        ASSERT_GE(effect, 0);
        SoundManager::StreamInfo& stream = *sound.streams.at(static_cast<unsigned>(effect));
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        int fills = 0;
        for (;; ++fills) {
            const long long before = bytesRead();
            const long long work = stream.file.WorkDone();
            if (!sound.FillBuffer(stream, buffer))
                break;
            EXPECT_LE(bytesRead() - before, (stream.file.WorkDone() - work) / vorbiswork::kByte + kUnpaid);
            EXPECT_LE(stream.file.WorkDone() - work, VorbisReader::WorkPerFill() + VorbisReader::BuildWorkPerFill());
            ALint size = 0;
            alGetBufferi(buffer, AL_SIZE, &size);
            if (!stream.file.AtEnd()) {
                EXPECT_EQ(size, SoundManager::kBufferBytes);
            }
        }
        alDeleteBuffers(1, &buffer);
        EXPECT_GT(fills, 1);
    }
}

// libvorbis builds a codebook's decoder on the stack, 12 bytes an entry: the game builds
// it on a thread of its own, so a sound opened from a thread of a small stack plays.
TEST_F(HostileSoundTest, ACodebookOfManyEntriesOpensFromAThreadOfASmallStack)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path = WriteFile("large.ogg", testsound::LargeCodebook(227000));
    const auto openOnASmallStack = [&] {
        pthread_attr_t attributes;
        pthread_attr_init(&attributes);
        pthread_attr_setstacksize(&attributes, 256 << 10);
        pthread_t thread;
        struct Job {
            SoundManager& sound;
            std::string path;
            bool played = false;
        } job{sound, path};
        pthread_create(
            &thread, &attributes,
            [](void* data) -> void* {
                auto& job = *static_cast<Job*>(data);
                job.played = job.sound.Init() && soundfuzz::PlayBothWays(job.sound, job.path).loaded;
                return nullptr;
            },
            &job);
        pthread_join(thread, nullptr);
        sound.Release();
        std::_Exit(job.played ? 0 : 1);
    };
    EXPECT_EXIT(openOnASmallStack(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
