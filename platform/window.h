#pragma once
// The Win32 window calls the game makes, over SDL2. Every window is created with
// OpenGL support, so the renderer can make its context on it (SdlWindowOf).
#include <string>

#include "platform/win32.h"

struct SDL_Window;

// Class styles: accepted, and change nothing here.
enum : UINT { CS_VREDRAW = 0x0001, CS_HREDRAW = 0x0002, CS_OWNDC = 0x0020 };

enum : DWORD {
    WS_POPUP = 0x80000000,
    WS_VISIBLE = 0x10000000,
    WS_SYSMENU = 0x00080000,
    WS_THICKFRAME = 0x00040000,
    WS_MINIMIZEBOX = 0x00020000,
    WS_MAXIMIZEBOX = 0x00010000,
};

enum : int {
    SW_HIDE = 0,
    SW_SHOWDEFAULT = 10,
};

enum : int {
    SM_CXSCREEN = 0,
    SM_CYSCREEN = 1,
    SM_CYCAPTION = 4,
    SM_CXDLGFRAME = 7,
    SM_CYDLGFRAME = 8,
};

struct WNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};

// Registers a window class by name with its window procedure; 0 if the class has no
// name or procedure, or the name is taken.
ATOM RegisterClassExA(const WNDCLASSEXA* windowClass);

// Creates a window of a registered class. x, y, width and height are the outer
// rectangle: WS_POPUP gives a borderless window of exactly that size, any other style
// a framed one whose client area is the outer size less the frame of GetSystemMetrics.
// WS_THICKFRAME makes it resizable, WS_VISIBLE shows it. Null if the class is unknown
// or no window can be made.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID parameter);

// Why the last CreateWindowExA gave null, in SDL's own words where SDL refused.
const std::string& LastWindowError();

// Hides the window for SW_HIDE, else shows it; true if it was visible before.
BOOL ShowWindow(HWND window, int showCommand);

// Sends WM_PAINT straight to the window procedure.
BOOL UpdateWindow(HWND window);

// Screen size of the first display, and the frame sizes of a framed window.
int GetSystemMetrics(int index);

// The SDL window behind a handle, for creating the OpenGL context; null for null.
SDL_Window* SdlWindowOf(HWND window);
