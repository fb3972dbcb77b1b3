#pragma once

// True from the start; the main loop runs while it holds. Cleared by the window
// procedure and the menu on WM_CLOSE and WM_DESTROY, by the loop on WM_QUIT and by the
// menu's "Exit".
extern bool gRunning;
