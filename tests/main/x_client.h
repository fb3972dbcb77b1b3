#pragma once
// A client of an X server, as a test sees the screen's windows and moves its mouse.
#include <string>

struct ScreenRect {
    int x, y, w, h;
};
struct ScreenPoint {
    int x, y;
};

class XClient {
public:
    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    // True if connected to a server with the test extension, which makes input as a
    // player's mouse does.
    bool CanClick() const;
    ScreenPoint Pointer() const;
    // The largest window shown on the screen; all zero if none is.
    ScreenRect ShownWindow() const;
    // Input as a player's mouse makes it; each returns once the server has taken it, so
    // the events wait for the window's client in order.
    void MovePointer(int x, int y);
    // Presses and releases the left button where the pointer is.
    void Click();

private:
    struct _XDisplay* connection;
};
