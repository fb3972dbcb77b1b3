/*
 * Emulates the Win32 message queue with a deque of MSG records. Each peek first refills the deque
 * from close signals, the input script and SDL's event queue, then searches it in order through a
 * window and range filter. WM_QUIT is not queued but kept as a flag and an exit code, and it is
 * offered only when no queued message matches.
 */
#include "platform/messages.h"

#include <SDL.h>

#include <algorithm>
#include <deque>

#include "platform/close_signals.h"
#include "platform/input_script.h"
#include "platform/message_translation.h"
#include "platform/window_handle.h"

namespace {

std::deque<MSG> gQueue;
// A single pending quit: a second PostQuitMessage before it is taken replaces the code.
bool gQuitPosted = false;
int gQuitCode = 0;

void Post(const MSG& message)
{
    // A close is sent straight to the window on Windows: nothing queued may hold it up.
    if (message.message == WM_CLOSE) {
        // Several closes each go to the front, so the newest is taken first.
        gQueue.push_front(message);
        return;
    }
    // The game only wants where the mouse is now, not the path it took.
    if (message.message == WM_MOUSEMOVE && !gQueue.empty() &&
        gQueue.back().message == WM_MOUSEMOVE && gQueue.back().hwnd == message.hwnd) {
        // Only a move right behind another move of the same window is replaced. A move after a
        // click stays, so the click keeps its position.
        gQueue.back() = message;
        return;
    }
    gQueue.push_back(message);
}

void PostCloseRequest()
{
    if (HWND window = MainWindow())
        Post(MSG{window, WM_CLOSE, 0, 0});
    else
        PostQuitMessage(0);
}

void PumpEvents()
{
    if (TakeCloseSignal())
        PostCloseRequest();
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    // Fed before polling, so the script's events are translated in this same pump; the queue size
    // counts what the game has not yet taken.
    FeedInputScript(gQueue.size());
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        MSG message;
        // Events whose id maps to no window are dropped.
        HWND window = WindowFromSdlId(EventWindowId(event));
        if (window && MessageFromEvent(event, window, &message))
            Post(message);
        if (window && PointerMessageAfter(event, window, &message))
            Post(message);
    }
}

bool Matches(UINT message, HWND messageWindow, HWND window, UINT first, UINT last)
{
    if (window && messageWindow != window)
        return false;
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

}  // namespace

BOOL PeekMessageA(MSG* message, HWND window, UINT first, UINT last, UINT removal)
{
    ListenForCloseSignals();
    PumpEvents();

    const auto found = std::find_if(gQueue.begin(), gQueue.end(), [&](const MSG& queued) {
        return Matches(queued.message, queued.hwnd, window, first, last);
    });
    if (found != gQueue.end()) {
        *message = *found;
        if (removal & PM_REMOVE)
            gQueue.erase(found);
        return true;
    }
    // WM_QUIT has no window, so a peek filtered to one window never receives it.
    if (gQuitPosted && Matches(WM_QUIT, nullptr, window, first, last)) {
        *message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(gQuitCode), 0};
        if (removal & PM_REMOVE)
            gQuitPosted = false;
        return true;
    }
    return false;
}

BOOL TranslateMessage(const MSG*)
{
    return false;
}

LRESULT DispatchMessageA(const MSG* message)
{
    if (!message->hwnd)
        return 0;
    return message->hwnd->procedure(message->hwnd, message->message, message->wParam,
                                    message->lParam);
}

LRESULT DefWindowProcA(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

void PostQuitMessage(int exitCode)
{
    gQuitPosted = true;
    gQuitCode = exitCode;
}
