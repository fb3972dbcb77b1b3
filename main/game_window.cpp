/*
 * Registers a window class whose messages go to WindowProc, then opens one visible, resizable
 * window whose client area matches kDisplayPreset's width and height, centred on the primary
 * screen. The outer size is the client size plus a dialog-frame border on each side and one
 * caption bar, and the same name string serves as both class name and title.
 */
#include "main/game_window.h"

#include "app/window_proc.h"
#include "platform/window.h"
#include "render/display_preset.h"

void CreateGameWindow(HINSTANCE instance, int showCommand)
{
    const char* const kName = "Pip the Sky Mender";

    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kName;
    RegisterClassExA(&windowClass);

    const int width = kDisplayPreset.width + 2 * GetSystemMetrics(SM_CXDLGFRAME);
    const int height =
        kDisplayPreset.height + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYDLGFRAME);
    // A window larger than the screen gets a negative origin and hangs off both edges equally.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    const DWORD style = WS_VISIBLE | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    HWND window = CreateWindowExA(0, kName, kName, style, x, y, width, height, nullptr, nullptr,
                                  instance, nullptr);
    ShowWindow(window, showCommand);
    UpdateWindow(window);
}
