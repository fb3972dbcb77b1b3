#pragma once
// What a window handle points to, for the message queue.
#include <cstdint>

#include "platform/win32.h"

struct SDL_Window;

struct WindowHandle {
    SDL_Window* sdlWindow;
    WNDPROC procedure;
};

// The window an SDL event belongs to; null if it is none of ours.
HWND WindowFromSdlId(uint32_t id);

// The first window created, which receives close requests; null before there is one.
HWND MainWindow();
