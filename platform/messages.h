#pragma once
// The Win32 message queue over SDL2 events. Keys, mouse, window close and resize come
// from SDL; SIGINT, SIGTERM and SIGHUP arrive as WM_CLOSE to the first window (WM_QUIT while
// there is none). A close goes ahead of everything queued, as Windows sends it straight to
// the window. Consecutive mouse moves merge into one.
#include "platform/win32.h"

// Takes the first queued message for the window (null: any) in the range first..last
// (0, 0: all) into message; PM_REMOVE removes it. Never waits. WM_QUIT comes only when
// nothing else is queued. False if nothing matched.
BOOL PeekMessageA(MSG* message, HWND window, UINT first, UINT last, UINT removal);

// Makes no character messages, since the game reads none; always false.
BOOL TranslateMessage(const MSG* message);

// Hands the message to its window's procedure and returns what it answered; 0 for a
// message without a window.
LRESULT DispatchMessageA(const MSG* message);

// The default processing: none of the game's messages needs any here; returns 0.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Queues WM_QUIT with the exit code in wParam.
void PostQuitMessage(int exitCode);
