/*
 * Wraps one Xlib display connection so a test can read the pointer, find the largest viewable
 * top-level window and inject pointer motion and left clicks through the XTest extension. The
 * connection comes from the constructor and may be null; only the destructor and CanClick check
 * for that.
 */
#include "x_client.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

XClient::XClient(const std::string& display) : connection(XOpenDisplay(display.c_str())) {}

XClient::~XClient()
{
    if (connection)
        XCloseDisplay(connection);
}

bool XClient::CanClick() const
{
    int event, error, major, minor;
    return connection && XTestQueryExtension(connection, &event, &error, &major, &minor);
}

ScreenPoint XClient::Pointer() const
{
    Window root, child;
    int x = 0, y = 0, childX, childY;
    unsigned int buttons;
    XQueryPointer(connection, DefaultRootWindow(connection), &root, &child, &x, &y, &childX, &childY, &buttons);
    return {x, y};
}

ScreenRect XClient::ShownWindow() const
{
    ScreenRect largest = {0, 0, 0, 0};
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    // A failed tree query returns the all-zero rectangle; otherwise the viewable child with the
    // greatest area wins, and the child list is freed afterwards.
    if (!XQueryTree(connection, DefaultRootWindow(connection), &root, &parent, &children, &count))
        return largest;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes window;
        if (XGetWindowAttributes(connection, children[i], &window) && window.map_state == IsViewable &&
            window.width * window.height > largest.w * largest.h)
            largest = {window.x, window.y, window.width, window.height};
    }
    XFree(children);
    return largest;
}

void XClient::MovePointer(int x, int y)
{
    XTestFakeMotionEvent(connection, -1, x, y, CurrentTime);
    // XSync returns only after the server has handled the injected event.
    XSync(connection, False);
}

void XClient::Click()
{
    XTestFakeButtonEvent(connection, Button1, True, CurrentTime);
    XTestFakeButtonEvent(connection, Button1, False, CurrentTime);
    XSync(connection, False);
}
