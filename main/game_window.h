#pragma once
#include "platform/win32.h"

// Stands in for Renderer::Init until the renderer lands: registers the window class
// with WindowProc and opens a framed window of the preset's size, centred on the screen.
void CreateGameWindow(HINSTANCE instance, int showCommand);
