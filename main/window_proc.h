#pragma once
#include "platform/win32.h"

// The game window's procedure; the main loop reaches it through DispatchMessageA.
LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
