/*
 * Checks the reader of input scripts. Lines giving a time, an event name and arguments become
 * timed SDL events, and MessageFromEvent turns those into the window messages a player's input
 * would produce. ParseInputScript reads a stream and must leave the script as it was when it
 * refuses. ReadInputScript reads a path and takes only a regular file of at most 1 MiB. A first
 * line "frames" switches times from milliseconds to main-loop passes, and each error names its
 * line and quotes bad text escaped and cut short.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/input_script.h"
#include "platform/message_translation.h"
#include "platform/window_handle.h"
#include "tests/support/pipe_deadline.h"

namespace {

// A nonzero id that parsed events carry only after SetEventWindowId stamps it on them.
constexpr Uint32 kWindowId = 9;
WindowHandle gWindow = {nullptr, nullptr};
// The address of gWindow serves as the window the translated messages are addressed to.
const HWND kWindow = &gWindow;

TEST(InputScriptTest, LinesBecomeTheWindowMessagesOfAPlayer)
{
    const struct {
        const char* line;
        Uint64 at;
        UINT message;
        WPARAM wParam;
        int x, y;
    } cases[] = {
        {"0 keydown O", 0, WM_KEYDOWN, 'O', 0, 0},
        {"", 0, 0, 0, 0, 0},
        {"10 keyup Keypad +\r", 10, WM_KEYUP, VK_ADD, 0, 0},
        {"20 move 480 714", 20, WM_MOUSEMOVE, 0, 480, 714},
        {"20 ldown 480 714", 20, WM_LBUTTONDOWN, 0, 480, 714},
        {"35   lup   -3  5 ", 35, WM_LBUTTONUP, 0, -3, 5},
        {"40 rdown 1 2", 40, WM_RBUTTONDOWN, 0, 1, 2},
        {"50 rup 1 2", 50, WM_RBUTTONUP, 0, 1, 2},
        {"60 mdown 3 4", 60, WM_MBUTTONDOWN, 0, 3, 4},
        {"70 mup 3 4", 70, WM_MBUTTONUP, 0, 3, 4},
        {"80 wheel 5 6", 80, WM_MOUSEWHEEL, WPARAM{WHEEL_DELTA} << 16, 5, 6},
        {"90 keydown Escape", 90, WM_KEYDOWN, VK_ESCAPE, 0, 0},
        {"1100 close", 1100, WM_CLOSE, 0, 0, 0},
    };
    // All the lines form one script, so times never go back from case to case, and the empty line
    // yields no input.
    std::string lines;
    for (const auto& c : cases)
        lines += std::string(c.line) + "\n";
    std::istringstream text(lines);
    InputScript script;
    std::string error;
    ASSERT_TRUE(ParseInputScript(text, script, error)) << error;
    EXPECT_FALSE(script.inFrames);
    const std::vector<ScriptedInput>& inputs = script.inputs;

    size_t next = 0;
    for (const auto& c : cases) {
        // The empty line produced no input, so it is skipped without advancing next.
        if (c.message == 0)
            continue;
        ASSERT_LT(next, inputs.size());
        ScriptedInput input = inputs[next++];
        // A parsed event starts with window id 0, and the test stamps kWindowId before translating
        // it.
        EXPECT_EQ(EventWindowId(input.event), 0u) << c.line;
        SetEventWindowId(input.event, kWindowId);
        EXPECT_EQ(EventWindowId(input.event), kWindowId) << c.line;
        MSG message;
        ASSERT_TRUE(MessageFromEvent(input.event, kWindow, &message)) << c.line;
        EXPECT_EQ(input.at, c.at) << c.line;
        EXPECT_EQ(message.message, c.message) << c.line;
        EXPECT_EQ(message.wParam, c.wParam) << c.line;
        // lParam carries x in its low word and y in its high word; the line at 35 checks that -3
        // reads back as -3.
        EXPECT_EQ(LowWord(message.lParam), c.x) << c.line;
        EXPECT_EQ(HighWord(message.lParam), c.y) << c.line;
    }
    // No inputs remain beyond those of the non-empty lines.
    EXPECT_EQ(next, inputs.size());
}

TEST(InputScriptTest, ABadLineRefusesTheWholeScript)
{
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"0 move 1 2\nmove 3 4\n", "line 2: a line starts with its time in ms"},
        {"-5 close\n", "line 1: a line starts with its time in ms"},
        {"99999999999999999999999 close\n", "line 1: a line starts with its time in ms"},
        {"10 move 1 2\n5 move 3 4\n", "line 2: the time goes back"},
        {"0 jump 1 2\n", "line 1: no event is called \"jump\""},
        {"0 ldown 1\n", "line 1: ldown takes two whole numbers, x and y"},
        {"0 move 1 2 3\n", "line 1: move takes two whole numbers, x and y"},
        {"0 move 1 99999999999\n", "line 1: move takes two whole numbers, x and y"},
        {"0 keydown NoSuchKey\n", "line 1: no key of the game is called \"NoSuchKey\""},
        {"0 keydown F13\n", "line 1: no key of the game is called \"F13\""},
        {"0 keyup\n", "line 1: no key of the game is called \"\""},
        {"0 close now\n", "line 1: close takes nothing after it"},
        {"0 close\n1 \x01\xff\n", "line 2: no event is called \"\\x01\\xff\""},
        {"0 keydown \x1b[31mRed\n", "line 1: no key of the game is called \"\\x1b[31mRed\""},
        {"frames\n0 move 1 2\nframes\n", "line 3: a line starts with its frame"},
        {"frames\n-1 close\n", "line 2: a line starts with its frame"},
        {"frames\n9 close\n8 close\n", "line 3: the time goes back"},
        {"frames 60\n", "line 1: a line starts with its time in ms"},
        {"0 close\nframes\n", "line 2: a line starts with its time in ms"},
    };
    for (const auto& c : cases) {
        std::istringstream text(c.script);
        InputScript script;
        // Seeded with one input so the checks below can show that a refused parse left the size at
        // 1 and inFrames false.
        script.inputs.resize(1);
        std::string error;
        EXPECT_FALSE(ParseInputScript(text, script, error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
        EXPECT_EQ(script.inputs.size(), 1u) << c.script;
        EXPECT_FALSE(script.inFrames) << c.script;
    }
}

// A refused line is quoted only in a short, printable excerpt.
TEST(InputScriptTest, ARefusedLineIsQuotedShortAndPrintable)
{
    // A line of 1 MiB of bell characters, to check that the quoted excerpt is cut short.
    std::istringstream text("0 " + std::string(1 << 20, '\a') + "\n");
    InputScript script;
    std::string error;
    EXPECT_FALSE(ParseInputScript(text, script, error));
    // Only the first 24 characters are quoted, each bell escaped as \x07, followed by "...".
    EXPECT_EQ(error, "line 1: no event is called \"" + [] {
        std::string bells;
        for (int i = 0; i < 24; ++i)
            bells += "\\x07";
        return bells;
    }() + "\"...");
}

// Only a regular file of at most 1 MiB is read: a pipe without a writer, a device or a
// folder is refused at once.
TEST(InputScriptTest, OnlyARegularFileIsRead)
{
    const std::string folder = ::testing::TempDir() + "input_script_" + std::to_string(getpid());
    mkdir(folder.c_str(), 0700);
    const std::string good = folder + "/good.txt", tooLong = folder + "/long.txt", pipe = folder + "/pipe";
    std::ofstream(good) << "frames\n0 keydown O\n";
    // One byte over 1 MiB, so the size alone decides the refusal.
    std::ofstream(tooLong) << std::string((1 << 20) + 1, '\n');
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

    const struct {
        std::string path;
        const char* error;
    } cases[] = {
        {good, ""},
        {tooLong, "is larger than 1048576 bytes"},
        {pipe, "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {folder, "is not a regular file"},
        {folder + "/missing.txt", "cannot be read: No such file or directory"},
    };
    PipeDeadline deadline;
    for (const auto& c : cases) {
        InputScript script;
        std::string error;
        // Success is expected exactly when the expected error is empty, and the error must then
        // stay empty as well.
        EXPECT_EQ(ReadInputScript(c.path.c_str(), script, error), *c.error == '\0') << c.path;
        EXPECT_EQ(error, c.error) << c.path;
    }
    for (const std::string& path : {good, tooLong, pipe})
        std::remove(path.c_str());
    rmdir(folder.c_str());
}

// After a first line "frames" the times count the main-loop passes.
TEST(InputScriptTest, AFirstLineFramesTimesTheEventsInPasses)
{
    // A leading blank line and spaces around "frames" still make it the first line.
    std::istringstream text("\n  frames \n0 keydown O\n3 ldown 480 714\n3 lup 480 714\n60 close\n");
    InputScript script;
    std::string error;
    ASSERT_TRUE(ParseInputScript(text, script, error)) << error;
    EXPECT_TRUE(script.inFrames);
    const Uint64 expected[] = {0, 3, 3, 60};
    ASSERT_EQ(script.inputs.size(), std::size(expected));
    for (size_t i = 0; i < script.inputs.size(); ++i)
        EXPECT_EQ(script.inputs[i].at, expected[i]);
    // The close line becomes an SDL_WINDOWEVENT.
    EXPECT_EQ(script.inputs.back().event.type, SDL_WINDOWEVENT);
}

}  // namespace
