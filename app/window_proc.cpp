#include "app/window_proc.h"

#include "main/running.h"
#include "platform/messages.h"

LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // The window stays: the loop ends after this pass and the game saves on its way out.
    case WM_CLOSE:
    case WM_DESTROY:
        gRunning = false;
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
