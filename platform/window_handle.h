#pragma once
// What a window handle points to, for the message queue.
#include <cstdint>

#include "platform/win32.h"

struct SDL_Window;

struct WindowHandle {
    SDL_Window* sdlWindow;
    WNDPROC procedure;
    // The back buffer a full-screen device shows scaled to fit the window, which the
    // game then sees as its client area; 0 while the window shows it 1:1.
    int fittedWidth = 0;
    int fittedHeight = 0;
};

// A full-screen device shows its back buffer of width x height scaled to fit the window:
// from now on mouse positions and the client size arrive in back-buffer pixels.
void FitBackBufferToWindow(SDL_Window* window, int width, int height);

// The window an SDL event belongs to; null if it is none of ours.
HWND WindowFromSdlId(uint32_t id);

// The first window created, which receives close requests; null before there is one.
HWND MainWindow();
