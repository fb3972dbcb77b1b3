#pragma once
#include "platform/win32.h"

// The game: start-up, main loop until the running flag is cleared, exit save.
// Always returns 0.
int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
