/*
 * Keeps registered classes and created windows in file-wide tables and builds each window over
 * SDL. A class must be registered before CreateWindowExA can find its procedure; that call starts
 * SDL video, turns a framed style's outer rectangle into the client rectangle, and keeps the
 * handle whose address is the HWND. The message queue later finds handles by SDL window id.
 */
#include "platform/window.h"

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/close_signals.h"
#include "platform/sdl_video.h"
#include "platform/window_handle.h"

namespace {

// The classic Windows frame, so a framed window's client area comes out at the size
// the game asked for once it takes the frame off again.
const struct {
    // One of the SM_ indices GetSystemMetrics is asked for.
    int index;
    int value;
} kFrameMetrics[] = {
    {SM_CYCAPTION, 23},
    {SM_CXDLGFRAME, 3},
    {SM_CYDLGFRAME, 3},
};

std::map<std::string, WNDPROC> gClasses;
// Owns the handles; an HWND is the address each unique_ptr holds, so the vector growing does not
// move it.
std::vector<std::unique_ptr<WindowHandle>> gWindows;
ATOM gLastAtom = 0;
std::string gLastWindowError;

}  // namespace

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass)
{
    // Caught from here on (the programs catch them from their first line).
    ListenForCloseSignals();
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc)
        return 0;
    // A name registered before keeps its first procedure, and this call fails.
    if (!gClasses.emplace(windowClass->lpszClassName, windowClass->lpfnWndProc).second)
        return 0;
    // Pre-increment makes the first atom 1, leaving 0 to mean failure.
    return ++gLastAtom;
}

HWND CreateWindowExA(DWORD, LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width,
                     int height, HWND, HMENU, HINSTANCE, LPVOID)
{
    const auto windowClass = className ? gClasses.find(className) : gClasses.end();
    if (windowClass == gClasses.end()) {
        gLastWindowError = "the window class is not registered";
        return nullptr;
    }
    if (!StartVideo()) {
        gLastWindowError = SDL_GetError();
        return nullptr;
    }

    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= (style & WS_VISIBLE) ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (style & WS_POPUP) {
        flags |= SDL_WINDOW_BORDERLESS;
    } else {
        // For a framed window asked at 0, 0, 1024 × 768, the SDL window opens at 3, 26 with a
        // client area of 1018 × 739: a 3-pixel frame comes off each side, and the 23-pixel caption
        // off the top.
        const int frameX = GetSystemMetrics(SM_CXDLGFRAME);
        const int frameY = GetSystemMetrics(SM_CYDLGFRAME);
        const int caption = GetSystemMetrics(SM_CYCAPTION);
        x += frameX;
        y += caption + frameY;
        width -= 2 * frameX;
        height -= caption + 2 * frameY;
        if (style & WS_THICKFRAME)
            flags |= SDL_WINDOW_RESIZABLE;
    }

    SDL_Window* sdlWindow = SDL_CreateWindow(title ? title : "", x, y, width, height, flags);
    if (!sdlWindow) {
        gLastWindowError = SDL_GetError();
        return nullptr;
    }
    gWindows.push_back(std::make_unique<WindowHandle>(WindowHandle{sdlWindow, windowClass->second}));
    return gWindows.back().get();
}

const std::string& LastWindowError()
{
    return gLastWindowError;
}

BOOL ShowWindow(HWND window, int showCommand)
{
    if (!window)
        return false;
    // Read before showing or hiding, so the result reports the earlier state.
    const bool wasVisible = SDL_GetWindowFlags(window->sdlWindow) & SDL_WINDOW_SHOWN;
    if (showCommand == SW_HIDE)
        SDL_HideWindow(window->sdlWindow);
    else
        SDL_ShowWindow(window->sdlWindow);
    return wasVisible;
}

BOOL UpdateWindow(HWND window)
{
    if (!window)
        return false;
    window->procedure(window, WM_PAINT, 0, 0);
    return true;
}

int GetSystemMetrics(int index)
{
    for (const auto& metric : kFrameMetrics) {
        if (metric.index == index)
            return metric.value;
    }
    // Any index other than the frame metrics and screen size answers 0.
    if (index != SM_CXSCREEN && index != SM_CYSCREEN)
        return 0;
    SDL_DisplayMode mode;
    if (!StartVideo() || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return 0;
    return index == SM_CXSCREEN ? mode.w : mode.h;
}

SDL_Window* SdlWindowOf(HWND window)
{
    return window ? window->sdlWindow : nullptr;
}

void FitBackBufferToWindow(SDL_Window* window, int width, int height)
{
    // Every handle on that SDL window is updated; an SDL window not ours changes nothing.
    for (const auto& handle : gWindows) {
        if (handle->sdlWindow == window) {
            handle->fittedWidth = width;
            handle->fittedHeight = height;
        }
    }
}

HWND WindowFromSdlId(uint32_t id)
{
    for (const auto& window : gWindows) {
        if (SDL_GetWindowID(window->sdlWindow) == id)
            return window.get();
    }
    return nullptr;
}

HWND MainWindow()
{
    return gWindows.empty() ? nullptr : gWindows.front().get();
}
