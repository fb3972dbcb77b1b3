/*
 * Tests the log against a hand-driven counter and a recorded debugger sink. The cases cover which
 * flags send a line to the file, the screen and the debugger, the elapsed-time stamp, the cut of
 * long messages, which paths Init refuses and with what reason, and how many screen lines stay and
 * for how long. The fake clock and the debugger call list are shared globals that SetUp resets,
 * and TearDown removes both hooks.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/log.h"
#include "app/timer.h"
#include "platform/win32.h"
#include "tests/support/pipe_deadline.h"

namespace {

// Read through SetCounterSource in nanoseconds; the tests move it with Advance or by hand.
int64_t gFakeNow = 0;
int64_t FakeCounter() { return gFakeNow; }

// One entry per call the log makes to the debugger sink.
std::vector<std::string> gDebuggerCalls;
void RecordDebugger(const char* text) { gDebuggerCalls.push_back(text); }

std::vector<std::string> ReadLines(const std::filesystem::path& path)
{
    // A missing or empty file reads as no lines.
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

// A fresh log on a hand-driven clock (nanoseconds), writing into its own folder.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gFakeNow = 1'000'000'000;
        SetCounterSource(FakeCounter);
        gDebuggerCalls.clear();
        SetDebugOutputSink(RecordDebugger);
        gTimer = Timer();
        // Initialised after the fake counter is installed, so the timer starts at this count and
        // every stamp below is measured from it.
        gTimer.Init();
        char pattern[] = "/tmp/log_test_XXXXXX";
        folder = mkdtemp(pattern);
    }
    void TearDown() override
    {
        // Both hooks go back to null so that nothing after this fixture reads its globals.
        SetCounterSource(nullptr);
        SetDebugOutputSink(nullptr);
        std::filesystem::remove_all(folder);
    }
    // Seconds to nanoseconds, truncated: 3.5 adds 3,500,000,000.
    void Advance(double seconds) { gFakeNow += static_cast<int64_t>(seconds * 1e9); }

    std::filesystem::path folder;
    std::string reason;  // why Init failed
};

TEST_F(LogTest, FlagsChooseTheDestinations)
{
    const struct {
        int flags;
        bool toFile;
        bool toScreen;
        bool toDebugger;
    } cases[] = {
        {Log::kFile, true, false, false},
        {Log::kScreen, false, true, false},
        {Log::kFile | Log::kScreen, true, true, false},
        {Log::kDebugger, false, false, true},
        {Log::kFile | Log::kScreen | Log::kDebugger, true, true, true},
        {0, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        gDebuggerCalls.clear();
        // Each case gets its own file, so an earlier case's line cannot be read here.
        const auto path = folder / ("flags" + std::to_string(c.flags) + ".txt");
        Log log;
        ASSERT_TRUE(log.Init(reason, path.c_str())) << reason;

        log.Print(c.flags, "message %d", 42);

        const std::vector<std::string> none;
        const std::vector<std::string> fileLine{"(00:00:000) message 42"};
        EXPECT_EQ(ReadLines(path), c.toFile ? fileLine : none);
        ASSERT_EQ(log.screenLines.size(), c.toScreen ? 1u : 0u);
        if (c.toScreen) {
            EXPECT_EQ(log.screenLines.front().text, "(00:00:000) message 42");
            // The screen line keeps the raw counter at printing, not the stamp.
            EXPECT_EQ(log.screenLines.front().time, static_cast<uint64_t>(gFakeNow));
        }
        // The debugger gets the bare message, then its line end in a second call.
        const std::vector<std::string> debuggerCalls{"message 42", "\n"};
        EXPECT_EQ(gDebuggerCalls, c.toDebugger ? debuggerCalls : none);
    }
}

TEST_F(LogTest, FileLineCarriesTheTimeSinceTheTimerStarted)
{
    const auto path = folder / "debugLog.txt";
    Log log;
    ASSERT_TRUE(log.Init(reason, path.c_str())) << reason;
    // 65.007 seconds after the timer starts, the stamp reads minutes, seconds and milliseconds as
    // (01:05:007).
    Advance(65.007);
    log.Print(Log::kFile, "Begin Generate");
    // Flushed at once: readable before the log closes.
    EXPECT_EQ(ReadLines(path), std::vector<std::string>{"(01:05:007) Begin Generate"});
}

TEST_F(LogTest, InitEmptiesAnOldFile)
{
    const auto path = folder / "debugLog.txt";
    // The old content must be gone once Init succeeds.
    std::ofstream(path) << "old run\n";
    Log log;
    ASSERT_TRUE(log.Init(reason, path.c_str())) << reason;
    EXPECT_TRUE(ReadLines(path).empty());
}

// Only a regular file of no other name is the log: whatever else is at its name is left
// as it is, never followed out of the folder and never waited on, and the lines still
// reach the screen.
TEST_F(LogTest, InitRefusesAnythingButARegularFileAndSaysWhy)
{
    namespace fs = std::filesystem;
    // The target of the links; it is rewritten each pass and must read back unchanged, showing
    // that Init never wrote through a name.
    const fs::path outside = folder / "outside.txt";
    int reader = -1;
    const struct {
        const char* what;
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    } cases[] = {
        {"a folder", "debugLog.txt", [](const fs::path& path) { fs::create_directory(path); },
         "is not a regular file"},
        {"a link out of the folder", "debugLog.txt", [&](const fs::path& path) { fs::create_symlink(outside, path); },
         "is not a regular file"},
        {"a hard link to a file out of the folder", "debugLog.txt",
         [&](const fs::path& path) { fs::create_hard_link(outside, path); }, "has other names"},
        {"a link to nothing", "debugLog.txt",
         [&](const fs::path& path) { fs::create_symlink(folder / "nowhere", path); }, "is not a regular file"},
        {"a pipe with a reader", "debugLog.txt",
         [&](const fs::path& path) {
             ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
             // The test holds a non-blocking reader open, so an Init that opened the pipe for
             // writing would succeed there rather than being refused.
             reader = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
         },
         "is not a regular file"},
        {"in a missing folder", "missing/debugLog.txt", [](const fs::path&) {},
         "cannot be written: No such file or directory"},
    };
    PipeDeadline deadline;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(outside) << "not the log\n";
        const fs::path path = folder / c.name;
        // Clears whatever an earlier case left at the name.
        fs::remove_all(path);
        c.make(path);

        Log log;
        EXPECT_FALSE(log.Init(reason, path.c_str()));
        EXPECT_EQ(reason, c.reason);
        // The file is refused, yet the line must still reach the screen.
        log.Print(Log::kFile | Log::kScreen, "still shown");

        EXPECT_EQ(log.screenLines.size(), 1u);
        EXPECT_EQ(ReadLines(outside), std::vector<std::string>{"not the log"});
        // Init must not create the file a dangling link points to.
        EXPECT_FALSE(fs::exists(folder / "nowhere"));
        // Only the pipe case sets reader; it is closed and reset each pass.
        if (reader >= 0)
            close(reader);
        reader = -1;
    }
}

TEST_F(LogTest, LinesBeforeInitReachNoFile)
{
    Log log;
    // Before Init a file-only line is dropped, so the file later holds only what follows Init.
    log.Print(Log::kFile, "lost");
    log.Print(Log::kFile | Log::kScreen, "shown");
    ASSERT_EQ(log.screenLines.size(), 1u);
    EXPECT_EQ(log.screenLines.front().text, "(00:00:000) shown");

    const auto path = folder / "debugLog.txt";
    ASSERT_TRUE(log.Init(reason, path.c_str())) << reason;
    log.Print(Log::kFile, "End Log Init");
    EXPECT_EQ(ReadLines(path), std::vector<std::string>{"(00:00:000) End Log Init"});
}

TEST_F(LogTest, LongMessageIsCutTo2023Characters)
{
    const auto path = folder / "debugLog.txt";
    Log log;
    ASSERT_TRUE(log.Init(reason, path.c_str())) << reason;
    const std::string longText(5000, 'x');

    log.Print(Log::kFile | Log::kScreen, "%s", longText.c_str());

    // The cut applies to the message alone; the 12-character stamp is added in front, on both the
    // file and the screen line.
    const std::string expected = "(00:00:000) " + std::string(2023, 'x');
    EXPECT_EQ(ReadLines(path), std::vector<std::string>{expected});
    ASSERT_EQ(log.screenLines.size(), 1u);
    EXPECT_EQ(log.screenLines.front().text, expected);
}

TEST_F(LogTest, ScreenKeepsTheNewestHundredLines)
{
    Log log;
    for (int i = 1; i <= 101; ++i)
        log.Print(Log::kScreen, "line %d", i);
    ASSERT_EQ(log.screenLines.size(), 100u);
    EXPECT_EQ(log.screenLines.front().text, "(00:00:000) line 101");
    EXPECT_EQ(log.screenLines.back().text, "(00:00:000) line 2");
}

TEST_F(LogTest, ScreenLineLivesFourSecondsInclusive)
{
    Log log;
    log.Print(Log::kScreen, "short-lived");

    Advance(4.0);
    // Update reports whether it dropped a line: false at exactly 4 s, true one nanosecond later.
    EXPECT_FALSE(log.Update());
    EXPECT_EQ(log.screenLines.size(), 1u);

    gFakeNow += 1;
    EXPECT_TRUE(log.Update());
    EXPECT_TRUE(log.screenLines.empty());
}

TEST_F(LogTest, UpdateDropsOnlyTheOldLines)
{
    Log log;
    log.Print(Log::kScreen, "older");
    Advance(1.0);
    log.Print(Log::kScreen, "newer");

    // Older is now 4.5 s old and goes; newer, printed at 1 s, is 3.5 s old and stays.
    Advance(3.5);
    EXPECT_TRUE(log.Update());
    ASSERT_EQ(log.screenLines.size(), 1u);
    EXPECT_EQ(log.screenLines.front().text, "(00:01:000) newer");
}

}  // namespace
