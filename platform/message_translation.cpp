/*
 * Translates SDL events into the Win32 MSG records the game's window procedures read.
 * MessageFromSdl switches on the event type and hands each kind to a helper; two of the helpers
 * look up static tables for keys and mouse buttons. MessageFromEvent then passes the result
 * through ToFittedClient, which rescales mouse positions and sizes for windows that show a fitted
 * back buffer. WindowField gives one way to reach the window id of an input or window event, used
 * both to route events and to aim them. PointerMessageAfter makes a mouse move from the pointer's
 * global position after a window moves or resizes.
 */
#include "platform/message_translation.h"

#include "platform/fit_rect.h"
#include "platform/window_handle.h"

namespace {

// Holds the keys outside the contiguous letter, digit and F-key ranges. Left and right modifiers
// share one code, and both Enter keys give VK_RETURN.
const struct {
    SDL_Keycode sdl;
    UINT virtualKey;
} kNamedKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},      {SDLK_TAB, VK_TAB},
    {SDLK_RETURN, VK_RETURN},       {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT},        {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},       {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},           {SDLK_RALT, VK_MENU},
    {SDLK_PAUSE, VK_PAUSE},         {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_ESCAPE, VK_ESCAPE},       {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},        {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},             {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},           {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},         {SDLK_DOWN, VK_DOWN},
    {SDLK_INSERT, VK_INSERT},       {SDLK_DELETE, VK_DELETE},
    {SDLK_KP_0, VK_NUMPAD0},        {SDLK_KP_1, VK_NUMPAD0 + 1},
    {SDLK_KP_2, VK_NUMPAD0 + 2},    {SDLK_KP_3, VK_NUMPAD0 + 3},
    {SDLK_KP_4, VK_NUMPAD0 + 4},    {SDLK_KP_5, VK_NUMPAD0 + 5},
    {SDLK_KP_6, VK_NUMPAD0 + 6},    {SDLK_KP_7, VK_NUMPAD0 + 7},
    {SDLK_KP_8, VK_NUMPAD0 + 8},    {SDLK_KP_9, VK_NUMPAD0 + 9},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY}, {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT},   {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
};

// A button without an entry, such as SDL's X1, makes no message.
const struct {
    Uint8 button;
    UINT down;
    UINT up;
} kMouseButtons[] = {
    {SDL_BUTTON_LEFT, WM_LBUTTONDOWN, WM_LBUTTONUP},
    {SDL_BUTTON_RIGHT, WM_RBUTTONDOWN, WM_RBUTTONUP},
    {SDL_BUTTON_MIDDLE, WM_MBUTTONDOWN, WM_MBUTTONUP},
};

// wParam carries the virtual key; lParam stays 0, with no repeat count or scan code.
bool KeyMessage(const SDL_KeyboardEvent& key, MSG* message)
{
    message->wParam = VirtualKeyFromSdl(key.keysym.sym);
    if (message->wParam == 0)
        return false;
    // Auto-repeat arrives as further key-downs, as on Windows.
    message->message = key.type == SDL_KEYDOWN ? WM_KEYDOWN : WM_KEYUP;
    return true;
}

bool ButtonMessage(const SDL_MouseButtonEvent& button, MSG* message)
{
    for (const auto& entry : kMouseButtons) {
        if (entry.button == button.button) {
            message->message = button.type == SDL_MOUSEBUTTONDOWN ? entry.down : entry.up;
            message->lParam = MakeLParam(button.x, button.y);
            return true;
        }
    }
    return false;
}

bool WheelMessage(const SDL_MouseWheelEvent& wheel, MSG* message)
{
    // A flipped wheel reports inverted values, so negating restores the physical direction.
    const int notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
    if (notches == 0)
        return false;
    message->message = WM_MOUSEWHEEL;
    // The notch count times WHEEL_DELTA is stored as a 16-bit two's-complement word in wParam's
    // high half, so -1 notch keeps its sign when read back as signed.
    message->wParam = static_cast<WPARAM>(static_cast<uint16_t>(notches * WHEEL_DELTA)) << 16;
    // Client pixels, like every other mouse message the game converts.
    message->lParam = MakeLParam(wheel.mouseX, wheel.mouseY);
    return true;
}

bool WindowMessage(const SDL_WindowEvent& window, MSG* message)
{
    switch (window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        message->message = WM_CLOSE;
        return true;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        message->message = WM_SIZE;
        // Always SIZE_RESTORED; data1 and data2 are the new width and height.
        message->wParam = SIZE_RESTORED;
        message->lParam = MakeLParam(window.data1, window.data2);
        return true;
    default:
        return false;
    }
}

// The field naming the window of an input or window event; null for any other event.
template <typename Event>
auto WindowField(Event& event) -> decltype(&event.key.windowID)
{
    // A template, so one body serves const and non-const events; decltype makes the pointer's
    // constness follow the event's.
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return &event.key.windowID;
    case SDL_MOUSEMOTION:
        return &event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return &event.button.windowID;
    case SDL_MOUSEWHEEL:
        return &event.wheel.windowID;
    case SDL_WINDOWEVENT:
        return &event.window.windowID;
    default:
        return nullptr;
    }
}

// A window that shows a back buffer scaled to fit gives the game that back buffer as
// its client area: mouse positions from the window's pixels into the back buffer's, the
// size as the back buffer's.
void ToFittedClient(HWND window, MSG* message)
{
    // A fittedWidth of 0 marks a window drawn at its own size, so its messages pass unchanged.
    if (window->fittedWidth == 0)
        return;
    if (message->message == WM_SIZE) {
        message->lParam = MakeLParam(window->fittedWidth, window->fittedHeight);
        return;
    }
    const bool mouse = message->message == WM_MOUSEMOVE || message->message == WM_MOUSEWHEEL ||
                       (message->message >= WM_LBUTTONDOWN && message->message <= WM_MBUTTONUP);
    if (!mouse)
        return;
    int areaWidth = 0, areaHeight = 0;
    SDL_GetWindowSize(window->sdlWindow, &areaWidth, &areaHeight);
    const FitRect rect = FitInto(window->fittedWidth, window->fittedHeight, areaWidth, areaHeight);
    // A zero-sized area, as in a minimized window, would divide by zero below.
    if (rect.width <= 0 || rect.height <= 0)
        return;
    // Both words are read back as signed 16-bit values, so a position left of or above the window
    // stays negative.
    const int x = static_cast<int16_t>(message->lParam & 0xFFFF);
    const int y = static_cast<int16_t>((message->lParam >> 16) & 0xFFFF);
    // Maps the point from the fitted rectangle onto the back buffer with truncating division. For
    // a rect at x 160 and 960 wide over a 640-wide buffer, window x 640 gives (640 - 160) * 640 /
    // 960 = 320.
    message->lParam = MakeLParam((x - rect.x) * window->fittedWidth / rect.width,
                                 (y - rect.y) * window->fittedHeight / rect.height);
}

}  // namespace

UINT VirtualKeyFromSdl(SDL_Keycode key)
{
    // Letters are matched by their upper-case codes, so Shift and Caps Lock change nothing.
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + static_cast<UINT>(key - SDLK_a);
    // Top-row digits only; keypad digits come from the table.
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + static_cast<UINT>(key - SDLK_0);
    // F1 to F12 are consecutive in both code sets.
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return VK_F1 + static_cast<UINT>(key - SDLK_F1);
    for (const auto& entry : kNamedKeys) {
        if (entry.sdl == key)
            return entry.virtualKey;
    }
    return 0;
}

uint32_t EventWindowId(const SDL_Event& event)
{
    const Uint32* field = WindowField(event);
    return field ? *field : 0;
}

void SetEventWindowId(SDL_Event& event, uint32_t windowId)
{
    if (Uint32* field = WindowField(event))
        *field = windowId;
}

// The message starts as WM_NULL with zero parameters, so each helper sets only what its kind uses.
static bool MessageFromSdl(const SDL_Event& event, HWND window, MSG* message)
{
    *message = MSG{window, WM_NULL, 0, 0};
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return KeyMessage(event.key, message);
    case SDL_MOUSEMOTION:
        message->message = WM_MOUSEMOVE;
        message->lParam = MakeLParam(event.motion.x, event.motion.y);
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return ButtonMessage(event.button, message);
    case SDL_MOUSEWHEEL:
        return WheelMessage(event.wheel, message);
    case SDL_WINDOWEVENT:
        return WindowMessage(event.window, message);
    default:
        return false;
    }
}

bool MessageFromEvent(const SDL_Event& event, HWND window, MSG* message)
{
    if (!MessageFromSdl(event, window, message))
        return false;
    // Without a window there is no back buffer to fit, so positions stay as SDL gave them.
    if (window != nullptr)
        ToFittedClient(window, message);
    return true;
}

bool PointerMessageAfter(const SDL_Event& event, HWND window, MSG* message)
{
    const bool moved = event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_MOVED ||
                                                         event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED);
    // Only a window with the pointer or the keyboard lives where the pointer is real: an
    // offscreen one has neither. X may have said the pointer left while the window moved
    // and say nothing as it comes back, so the window's place decides.
    const Uint32 focus = SDL_WINDOW_MOUSE_FOCUS | SDL_WINDOW_INPUT_FOCUS;
    if (!moved || (SDL_GetWindowFlags(window->sdlWindow) & focus) == 0)
        return false;
    int x = 0, y = 0, left = 0, top = 0, width = 0, height = 0;
    // Pointer, window position and size are all compared in screen coordinates; then the pointer
    // is made relative to the window's top-left corner.
    SDL_GetGlobalMouseState(&x, &y);
    SDL_GetWindowPosition(window->sdlWindow, &left, &top);
    SDL_GetWindowSize(window->sdlWindow, &width, &height);
    const SDL_Point pointer = {x, y};
    const SDL_Rect area = {left, top, width, height};
    if (!SDL_PointInRect(&pointer, &area))
        return false;
    *message = MSG{window, WM_MOUSEMOVE, 0, MakeLParam(x - left, y - top)};
    // The move then goes through the same back-buffer rescaling as a real one.
    ToFittedClient(window, message);
    return true;
}
