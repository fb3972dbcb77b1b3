#pragma once
// How SDL events become the window messages the game would have had on Windows.
#include <SDL.h>

#include <cstdint>

#include "platform/win32.h"

// The virtual-key code of an SDL key; 0 for a key the game's keyboard does not have.
UINT VirtualKeyFromSdl(SDL_Keycode key);

// The SDL window an input or window event belongs to; 0 for any other event.
uint32_t EventWindowId(const SDL_Event& event);
// Aims an input or window event at the SDL window; any other event is left as it is.
void SetEventWindowId(SDL_Event& event, uint32_t windowId);

// Fills the message for an event aimed at the window; false if the event has none.
// Mouse positions go into lParam as signed 16-bit words of client pixels.
bool MessageFromEvent(const SDL_Event& event, HWND window, MSG* message);

// Fills the mouse move Windows sends a window that moved or changed size under a still
// pointer, if the event is such a change and the pointer is over the window: where the
// pointer is now. X tells a window where the pointer is only as it enters and moves, so
// a window moved under it goes on thinking it where it entered.
bool PointerMessageAfter(const SDL_Event& event, HWND window, MSG* message);
