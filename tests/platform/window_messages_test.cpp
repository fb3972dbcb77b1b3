/*
 * Tests the platform's Win32-style window layer built on SDL windows. It covers windows made from
 * a registered class, and SDL events pushed into SDL's queue and read back through PeekMessageA
 * with removal and filters. It also covers merged mouse moves, the order of quit and close
 * messages, close signals, the input-script hook's limits, painting and default processing. One
 * framed window is made for the whole suite and receives close requests. Before every test, SetUp
 * drains all waiting messages and clears RecordingProc's record, so each test starts from an empty
 * queue.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/input_script.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace {

// One call to the window procedure, as seen by RecordingProc.
struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Filled by RecordingProc and cleared in SetUp.
std::vector<Received> gReceived;
// How the platform handles each close signal before the first one comes.
constexpr int kCloseSignals[] = {SIGINT, SIGTERM, SIGHUP};
// One saved action per entry of kCloseSignals, in the same order.
struct sigaction gListening[std::size(kCloseSignals)] = {};

LRESULT RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    gReceived.push_back({window, message, wParam, lParam});
    // The distinct value 77 lets tests see that DispatchMessageA reached this procedure.
    return 77;
}

// Real SDL windows on the offscreen driver. The suite's first window is the process's
// first, so it is the one close requests go to.
class WindowMessagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = 48;
        windowClass.lpfnWndProc = RecordingProc;
        windowClass.lpszClassName = "test class";
        RegisterClassExA(&windowClass);
        // Framed: the outer size includes the caption and the dialog frame.
        const int width = 1024 + 2 * GetSystemMetrics(SM_CXDLGFRAME);
        const int height = 768 + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME);
        window = CreateWindowExA(0, "test class", "framed", WS_VISIBLE | WS_SYSMENU | WS_THICKFRAME,
                                 0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
        // Only read, with a null new action, after the first window exists. These are the actions
        // RaiseFirstCloseSignal puts back.
        for (size_t i = 0; i < std::size(kCloseSignals); ++i)
            sigaction(kCloseSignals[i], nullptr, &gListening[i]);
    }

    // Raises a close signal as the first of its program's: the first hands the next ones
    // back to the system, which would end this program or ignore a hangup, so the
    // handling is put back.
    static void RaiseFirstCloseSignal(int signal)
    {
        // std::raise runs the handler before it returns, so its message is queued by the next
        // line.
        std::raise(signal);
        for (size_t i = 0; i < std::size(kCloseSignals); ++i)
            sigaction(kCloseSignals[i], &gListening[i], nullptr);
    }

    // Checked per test: a failed suite set-up would only count as skipped.
    void SetUp() override
    {
        // window is static. A failed assertion in SetUpTestSuite would not fail these tests, so it
        // is checked here with SDL's reason.
        ASSERT_NE(window, nullptr) << SDL_GetError();
        MSG message;
        // Leftovers are removed without dispatch, so RecordingProc sees none of them.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
        gReceived.clear();
    }

    // A failed assertion here only returns from Push; the calling test goes on.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    static SDL_Event MouseMove(int x, int y)
    {
        SDL_Event event = {};
        event.type = SDL_MOUSEMOTION;
        // Setting the window ID ties the event to the suite's window, so its message's hwnd is
        // window.
        event.motion.windowID = SDL_GetWindowID(SdlWindowOf(window));
        event.motion.x = x;
        event.motion.y = y;
        return event;
    }

    static SDL_Event Key(Uint32 type, SDL_Keycode key)
    {
        SDL_Event event = {};
        event.type = type;
        event.key.windowID = SDL_GetWindowID(SdlWindowOf(window));
        event.key.keysym.sym = key;
        return event;
    }

    static HWND window;
};

HWND WindowMessagesTest::window = nullptr;

TEST_F(WindowMessagesTest, FramedWindowHasTheRequestedClientSizeAndOpenGl)
{
    SDL_Window* sdlWindow = SdlWindowOf(window);
    int width = 0, height = 0;
    SDL_GetWindowSize(sdlWindow, &width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    const Uint32 flags = SDL_GetWindowFlags(sdlWindow);
    EXPECT_TRUE(flags & SDL_WINDOW_OPENGL);
    EXPECT_TRUE(flags & SDL_WINDOW_RESIZABLE);
    EXPECT_FALSE(flags & SDL_WINDOW_BORDERLESS);
}

TEST_F(WindowMessagesTest, PopupWindowIsBorderlessAtItsFullSize)
{
    // WS_POPUP takes off no frame, so the SDL window keeps the full 800 x 600.
    HWND popup = CreateWindowExA(0, "test class", "popup", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(popup, nullptr);
    int width = 0, height = 0;
    SDL_GetWindowSize(SdlWindowOf(popup), &width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    const Uint32 flags = SDL_GetWindowFlags(SdlWindowOf(popup));
    EXPECT_TRUE(flags & SDL_WINDOW_BORDERLESS);
    EXPECT_TRUE(flags & SDL_WINDOW_OPENGL);
}

TEST_F(WindowMessagesTest, UnknownClassOrDuplicateNameMakesNothing)
{
    EXPECT_EQ(CreateWindowExA(0, "no such class", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
    WNDCLASSEXA duplicate = {};
    duplicate.lpfnWndProc = RecordingProc;
    duplicate.lpszClassName = "test class";
    // A second registration under an existing class name fails with 0, as does a class with no
    // procedure.
    EXPECT_EQ(RegisterClassExA(&duplicate), 0);
    WNDCLASSEXA noProcedure = {};
    noProcedure.lpszClassName = "no procedure";
    EXPECT_EQ(RegisterClassExA(&noProcedure), 0);
}

TEST_F(WindowMessagesTest, OneMessagePerPeekDispatchedToTheWindowProcedure)
{
    Push(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    Push(Key(SDL_KEYUP, SDLK_ESCAPE));

    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.hwnd, window);
    EXPECT_EQ(message.message, WM_KEYDOWN);
    EXPECT_EQ(message.wParam, VK_ESCAPE);
    EXPECT_FALSE(TranslateMessage(&message));
    // The 77 can only come from RecordingProc.
    EXPECT_EQ(DispatchMessageA(&message), 77);
    ASSERT_EQ(gReceived.size(), 1u);
    EXPECT_EQ(gReceived[0].window, window);
    EXPECT_EQ(gReceived[0].message, WM_KEYDOWN);
    EXPECT_EQ(gReceived[0].wParam, VK_ESCAPE);

    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_KEYUP);
    // Two events give exactly two messages.
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowMessagesTest, NoRemoveLeavesTheMessageAndFiltersSelect)
{
    Push(Key(SDL_KEYDOWN, SDLK_a));
    Push(MouseMove(1, 2));

    MSG message;
    // PM_NOREMOVE shows the key press but leaves it queued. The WM_MOUSEMOVE range then removes
    // the later move out of order.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(message.message, WM_KEYDOWN);
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_EQ(message.message, WM_MOUSEMOVE);
    // A handle that matches no window finds nothing, while the key press stays queued for the real
    // window.
    EXPECT_FALSE(PeekMessageA(&message, reinterpret_cast<HWND>(0x1), 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessageA(&message, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_KEYDOWN);
    EXPECT_EQ(message.wParam, 'A');
}

TEST_F(WindowMessagesTest, ConsecutiveMouseMovesMerge)
{
    // The first three moves merge into the last of them, (-4, 50). The key press ends the run, so
    // the last move stays separate, making three messages.
    Push(MouseMove(10, 10));
    Push(MouseMove(20, 30));
    Push(MouseMove(-4, 50));
    Push(Key(SDL_KEYDOWN, SDLK_SPACE));
    Push(MouseMove(60, 70));

    const struct {
        UINT message;
        int x, y;
    } expected[] = {
        {WM_MOUSEMOVE, -4, 50},
        {WM_KEYDOWN, 0, 0},
        {WM_MOUSEMOVE, 60, 70},
    };
    for (const auto& e : expected) {
        MSG message;
        ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(message.message, e.message);
        EXPECT_EQ(LowWord(message.lParam), e.x);
        EXPECT_EQ(HighWord(message.lParam), e.y);
    }
    MSG message;
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowMessagesTest, QuitComesAfterTheQueuedMessages)
{
    // The quit is posted first but still comes after the key press. It carries exit code 3 and no
    // window, and DispatchMessageA answers 0 without calling the procedure.
    PostQuitMessage(3);
    Push(Key(SDL_KEYDOWN, SDLK_F2));

    MSG message;
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_KEYDOWN);
    ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, WM_QUIT);
    EXPECT_EQ(message.hwnd, nullptr);
    EXPECT_EQ(message.wParam, 3u);
    EXPECT_EQ(DispatchMessageA(&message), 0);
    EXPECT_TRUE(gReceived.empty());
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(WindowMessagesTest, TerminationSignalsArriveAsClose)
{
    // Each signal is raised as if it were the first. RaiseFirstCloseSignal restores the handling,
    // so the second signal also arrives as a close.
    for (const int signal : {SIGTERM, SIGINT}) {
        RaiseFirstCloseSignal(signal);
        MSG message;
        ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) << signal;
        EXPECT_EQ(message.hwnd, window);
        EXPECT_EQ(message.message, WM_CLOSE);
        // One WM_CLOSE per signal, nothing more.
        EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    }
}

// However much input waits, a close from the window or a signal comes next.
TEST_F(WindowMessagesTest, ACloseGoesAheadOfQueuedInput)
{
    SDL_Event close = {};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = SDL_GetWindowID(SdlWindowOf(window));
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    for (const bool bySignal : {false, true}) {
        // A hundred alternating key events wait before the close. The close comes first, then the
        // first key press, and the rest are drained so the second round starts empty.
        for (int i = 0; i < 100; ++i)
            Push(Key(i % 2 ? SDL_KEYUP : SDL_KEYDOWN, SDLK_SPACE));
        if (bySignal)
            RaiseFirstCloseSignal(SIGTERM);
        else
            Push(close);
        MSG message;
        ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) << bySignal;
        EXPECT_EQ(message.message, WM_CLOSE) << bySignal;
        ASSERT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) << bySignal;
        EXPECT_EQ(message.message, WM_KEYDOWN) << bySignal;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
}

// Plays the script text through the input-script hook.
void StartScript(const std::string& text)
{
    // The process ID keeps the file name apart per process. The variable is set only around
    // StartInputScript, and the file is deleted right after, so the script is taken in during that
    // call.
    const std::string path = ::testing::TempDir() + "script_" + std::to_string(getpid()) + ".txt";
    std::ofstream(path) << text;
    setenv("SKYMENDER_INPUT_SCRIPT", path.c_str(), 1);
    StartInputScript();
    unsetenv("SKYMENDER_INPUT_SCRIPT");
    std::remove(path.c_str());
}

// With SDL's queue full, the script hook says what it could not push instead of losing
// it quietly.
TEST_F(WindowMessagesTest, TheInputScriptHookReportsWhatSdlRefuses)
{
    StartScript("0 keydown O\n");

    SDL_Event filler = Key(SDL_KEYDOWN, SDLK_SPACE);
    // SDL's queue is filled until it refuses, so the hook's push at time 0 must fail.
    while (SDL_PushEvent(&filler) == 1) {
    }
    ::testing::internal::CaptureStderr();
    FeedInputScript(0);
    const std::string said = ::testing::internal::GetCapturedStderr();
    // Emptying the queue keeps the filler from reaching later tests.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // rfind from position 0 returns 0 only when the text starts with the prefix.
    EXPECT_EQ(said.rfind("Input script: SDL refused the event at 0: ", 0), 0u) << said;
}

// A burst of a hundred key presses at one instant: each feed tops the game's waiting
// messages up to 64, no more, so the burst cannot fill SDL's queue.
TEST_F(WindowMessagesTest, TheInputScriptHookKeepsAtMost64EventsAhead)
{
    std::string script;
    for (int i = 0; i < 100; ++i)
        script += "0 keydown O\n";
    StartScript(script);
    const struct {
        size_t waiting;  // messages the game has not taken yet
        int pushed;
    } feeds[] = {{0, 64}, {60, 4}, {64, 0}, {100, 0}, {63, 1}};
    for (const auto& feed : feeds) {
        FeedInputScript(feed.waiting);
        SDL_Event taken[128];
        // Only key presses are taken, up to 128, so the count is what this feed pushed. The number
        // waiting comes from the test's argument, not from the queue.
        EXPECT_EQ(SDL_PeepEvents(taken, 128, SDL_GETEVENT, SDL_KEYDOWN, SDL_KEYDOWN), feed.pushed) << feed.waiting;
    }
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST_F(WindowMessagesTest, UpdateWindowPaintsAndDefaultProcessingAnswersZero)
{
    // UpdateWindow calls the procedure once with WM_PAINT. DefWindowProcA answers 0 for a
    // middle-button press.
    EXPECT_TRUE(UpdateWindow(window));
    ASSERT_EQ(gReceived.size(), 1u);
    EXPECT_EQ(gReceived[0].message, WM_PAINT);
    EXPECT_EQ(DefWindowProcA(window, WM_MBUTTONDOWN, 0, 0), 0);
}

}  // namespace
