#include <gtest/gtest.h>

#include <sstream>

#include "platform/input_script.h"
#include "platform/message_translation.h"

namespace {

constexpr Uint32 kWindowId = 9;
const HWND kWindow = reinterpret_cast<HWND>(0x1234);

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
    std::string script;
    for (const auto& c : cases)
        script += std::string(c.line) + "\n";
    std::istringstream text(script);
    std::vector<ScriptedInput> inputs;
    std::string error;
    ASSERT_TRUE(ParseInputScript(text, kWindowId, inputs, error)) << error;

    size_t next = 0;
    for (const auto& c : cases) {
        if (c.message == 0)
            continue;
        ASSERT_LT(next, inputs.size());
        const ScriptedInput& input = inputs[next++];
        MSG message;
        ASSERT_TRUE(MessageFromEvent(input.event, kWindow, &message)) << c.line;
        EXPECT_EQ(EventWindowId(input.event), kWindowId) << c.line;
        EXPECT_EQ(input.at, c.at) << c.line;
        EXPECT_EQ(message.message, c.message) << c.line;
        EXPECT_EQ(message.wParam, c.wParam) << c.line;
        EXPECT_EQ(LowWord(message.lParam), c.x) << c.line;
        EXPECT_EQ(HighWord(message.lParam), c.y) << c.line;
    }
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
        {"0 close\n1 \x01\xff\n", "line 2: no event is called \"\x01\xff\""},
    };
    for (const auto& c : cases) {
        std::istringstream text(c.script);
        std::vector<ScriptedInput> inputs(1);
        std::string error;
        EXPECT_FALSE(ParseInputScript(text, kWindowId, inputs, error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
        EXPECT_EQ(inputs.size(), 1u) << c.script;
    }
}

}  // namespace
