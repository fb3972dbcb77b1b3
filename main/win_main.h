#pragma once
#include "platform/win32.h"

// The game: start-up, main loop until the running flag is cleared, exit save; returns 0.
// Without a window and a device it stops before the loop and returns 1.
int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
