/*
 * Checks how SDL events become window messages: key codes map to virtual-key codes, and buttons,
 * wheel, motion and window events become a MSG whose lParam carries signed x and y words. Events
 * with no message make MessageFromEvent return false. A handle that records a back-buffer size
 * maps desktop pixels into back-buffer pixels. The event builders tag every event with window id 7
 * so that EventWindowId can be checked against them.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/message_translation.h"
#include "platform/window_handle.h"

namespace {

// A window shown 1:1, as every window is unless a full-screen device scales into it.
WindowHandle gPlainWindow = {nullptr, nullptr};
// The handle is passed in as an HWND, and every message must carry that same pointer back in
// message.hwnd.
const HWND kWindow = &gPlainWindow;

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key)
{
    // Zeroing the whole union leaves every field the test does not set at zero, so no stray
    // modifier or timestamp reaches the translation.
    SDL_Event event = {};
    event.type = type;
    event.key.type = type;
    event.key.windowID = 7;
    event.key.keysym.sym = key;
    return event;
}

SDL_Event ButtonEvent(Uint32 type, Uint8 button, int x, int y)
{
    SDL_Event event = {};
    event.type = type;
    event.button.type = type;
    event.button.windowID = 7;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Each wheel tick is expected to become 120 in wParam's high word, negated when the direction is
// flipped: y -1 gives -120, stored as 0xFF88, and y -2 flipped gives 240. A y of 0 is a purely
// sideways scroll and yields no message.
SDL_Event WheelEvent(int y, Uint32 direction, int x, int mouseY)
{
    SDL_Event event = {};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = 7;
    event.wheel.y = y;
    event.wheel.direction = direction;
    event.wheel.mouseX = x;
    event.wheel.mouseY = mouseY;
    return event;
}

SDL_Event WindowEvent(Uint8 what, int data1, int data2)
{
    SDL_Event event = {};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = 7;
    event.window.event = what;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

TEST(MessageTranslationTest, KeysMapToVirtualKeyCodes)
{
    const struct {
        SDL_Keycode key;
        UINT virtualKey;
    } cases[] = {
        {SDLK_a, 'A'},          {SDLK_z, 'Z'},          {SDLK_p, 'P'},
        {SDLK_0, '0'},          {SDLK_9, '9'},          {SDLK_F2, 0x71},
        {SDLK_F3, 0x72},        {SDLK_F12, 0x7B},       {SDLK_KP_PLUS, 0x6B},
        {SDLK_KP_MINUS, 0x6D},  {SDLK_LEFT, 37},        {SDLK_UP, 38},
        {SDLK_RIGHT, 39},       {SDLK_DOWN, 40},        {SDLK_ESCAPE, 0x1B},
        {SDLK_TAB, 0x09},       {SDLK_SPACE, 0x20},     {SDLK_DELETE, 0x2E},
        {SDLK_RETURN, 0x0D},    {SDLK_LSHIFT, 0x10},    {SDLK_RSHIFT, 0x10},
        {SDLK_KP_0, 0x60},      {SDLK_KP_9, 0x69},      {SDLK_F13, 0},
        {SDLK_AUDIONEXT, 0},    {SDLK_UNKNOWN, 0},
    };
    // Keys with no virtual-key equivalent, such as F13 or a media key, must map to 0, and both
    // shift keys share 0x10. The key's name labels any failure.
    for (const auto& c : cases)
        EXPECT_EQ(VirtualKeyFromSdl(c.key), c.virtualKey) << SDL_GetKeyName(c.key);
}

TEST(MessageTranslationTest, EventsBecomeWindowMessages)
{
    const struct {
        const char* what;
        SDL_Event event;
        UINT message;
        WPARAM wParam;
        int x, y;  // lParam's signed words
    } cases[] = {
        {"key down", KeyEvent(SDL_KEYDOWN, SDLK_g), WM_KEYDOWN, 'G', 0, 0},
        {"key up", KeyEvent(SDL_KEYUP, SDLK_KP_PLUS), WM_KEYUP, VK_ADD, 0, 0},
        {"left down", ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 960, 540), WM_LBUTTONDOWN, 0, 960, 540},
        {"left up", ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 2), WM_LBUTTONUP, 0, 1, 2},
        {"right down", ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 3, 4), WM_RBUTTONDOWN, 0, 3, 4},
        {"right up", ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 5, 6), WM_RBUTTONUP, 0, 5, 6},
        {"middle down", ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 7, 8), WM_MBUTTONDOWN, 0, 7, 8},
        {"middle up", ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, -9, -10), WM_MBUTTONUP, 0, -9, -10},
        {"wheel forward", WheelEvent(1, SDL_MOUSEWHEEL_NORMAL, 10, 20), WM_MOUSEWHEEL, WPARAM{120} << 16, 10, 20},
        {"wheel back", WheelEvent(-1, SDL_MOUSEWHEEL_NORMAL, 10, 20), WM_MOUSEWHEEL, WPARAM{0xFF88} << 16, 10, 20},
        {"wheel flipped", WheelEvent(-2, SDL_MOUSEWHEEL_FLIPPED, 0, 0), WM_MOUSEWHEEL, WPARAM{240} << 16, 0, 0},
        {"close", WindowEvent(SDL_WINDOWEVENT_CLOSE, 0, 0), WM_CLOSE, 0, 0, 0},
        {"resize", WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600), WM_SIZE, SIZE_RESTORED, 800, 600},
    };
    // ASSERT stops at the first case that yields no message, since the fields checked after it
    // would be meaningless. The middle-up case with -9 and -10 shows that negative coordinates
    // survive packing as signed 16-bit words.
    for (const auto& c : cases) {
        MSG message;
        ASSERT_TRUE(MessageFromEvent(c.event, kWindow, &message)) << c.what;
        EXPECT_EQ(message.hwnd, kWindow) << c.what;
        EXPECT_EQ(message.message, c.message) << c.what;
        EXPECT_EQ(message.wParam, c.wParam) << c.what;
        EXPECT_EQ(LowWord(message.lParam), c.x) << c.what;
        EXPECT_EQ(HighWord(message.lParam), c.y) << c.what;
        EXPECT_EQ(EventWindowId(c.event), 7u) << c.what;
    }
}

TEST(MessageTranslationTest, MouseMovePacksSignedClientPixels)
{
    SDL_Event event = {};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = -5;
    // 32767 is the largest value a signed 16-bit word holds, so it must come back without
    // wrapping; -5 checks a negative low word.
    event.motion.y = 32767;
    MSG message;
    ASSERT_TRUE(MessageFromEvent(event, kWindow, &message));
    EXPECT_EQ(message.message, WM_MOUSEMOVE);
    EXPECT_EQ(LowWord(message.lParam), -5);
    EXPECT_EQ(HighWord(message.lParam), 32767);
}

TEST(MessageTranslationTest, EventsWithoutAMessageAreDropped)
{
    SDL_Event quit = {};
    quit.type = SDL_QUIT;
    const struct {
        const char* what;
        SDL_Event event;
    } cases[] = {
        {"unknown key", KeyEvent(SDL_KEYDOWN, SDLK_AUDIONEXT)},
        {"side button", ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 0, 0)},
        {"sideways wheel", WheelEvent(0, SDL_MOUSEWHEEL_NORMAL, 0, 0)},
        {"window shown", WindowEvent(SDL_WINDOWEVENT_SHOWN, 0, 0)},
        {"window minimised", WindowEvent(SDL_WINDOWEVENT_MINIMIZED, 0, 0)},
        {"quit", quit},
    };
    for (const auto& c : cases) {
        MSG message;
        // A false return means the caller posts nothing, whatever the MSG now holds.
        EXPECT_FALSE(MessageFromEvent(c.event, kWindow, &message)) << c.what;
    }
}

// A full-screen back buffer of 800 x 600 scaled to fit a 1920 x 1080 desktop lands at
// x 240 to 1680, the whole height: the game sees the back buffer as its client area.
TEST(MessageTranslationTest, AScaledFullScreenWindowGivesTheGameBackBufferPixels)
{
    // 800 x 600 scaled to a 1080-pixel height is a factor of 1.8, so the image is 1440 wide and is
    // centred at (1920 - 1440) / 2 = 240. A desktop x maps to (x - 240) / 1.8, truncated toward
    // zero: 960 gives 400, 1679 gives 799, and 0 gives -133 rather than -134.
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* desktop = SDL_CreateWindow("test", 0, 0, 1920, 1080, SDL_WINDOW_HIDDEN);
    ASSERT_NE(desktop, nullptr);
    // The last two fields hold the back-buffer size; gPlainWindow leaves them zero, and there
    // points pass through unchanged.
    WindowHandle handle = {desktop, nullptr, 800, 600};
    const struct {
        int x, y;
        int clientX, clientY;
    } points[] = {{240, 0, 0, 0}, {960, 540, 400, 300}, {1679, 1079, 799, 599}, {0, 540, -133, 300}};
    for (const auto& point : points) {
        SDL_Event move = {};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = point.x;
        move.motion.y = point.y;
        MSG message;
        ASSERT_TRUE(MessageFromEvent(move, &handle, &message));
        EXPECT_EQ(static_cast<int16_t>(message.lParam & 0xFFFF), point.clientX) << point.x;
        EXPECT_EQ(static_cast<int16_t>(message.lParam >> 16), point.clientY) << point.y;
        // Button presses must be mapped exactly as motion is, so a click lands on the pixel the
        // cursor appeared to be over.
        ASSERT_TRUE(MessageFromEvent(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, point.x, point.y), &handle,
                                     &message));
        EXPECT_EQ(static_cast<int16_t>(message.lParam & 0xFFFF), point.clientX) << point.x;
    }
    SDL_Event resized = {};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.data1 = 1920;
    resized.window.data2 = 1080;
    MSG message;
    // A resize of the desktop window is reported to the game as the back-buffer size, not the
    // desktop size.
    ASSERT_TRUE(MessageFromEvent(resized, &handle, &message));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_SIZE));
    EXPECT_EQ(message.lParam, MakeLParam(800, 600));
    SDL_DestroyWindow(desktop);
}

}  // namespace
