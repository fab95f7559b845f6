#include "DesktopCheck.h"

#include <cstdlib>

#if defined(__linux__)
#include <X11/Xlib.h>
#endif

namespace vellox::desktop
{
std::string windowManagerProblem()
{
#if defined(__linux__)
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0')
        return "no display: DISPLAY is not set";

    Display* display = XOpenDisplay(name);
    if (display == nullptr)
        return "cannot open display " + std::string(name);

    // Only one client at a time can redirect the root window's children, and that client is the window
    // manager: the union of every client's event masks on the root shows whether one has.
    XWindowAttributes root{};
    const bool managed = XGetWindowAttributes(display, DefaultRootWindow(display), &root) != 0 &&
                         (root.all_event_masks & SubstructureRedirectMask) != 0;
    XCloseDisplay(display);
    return managed ? std::string() : "no window manager on display " + std::string(name);
#else
    // Elsewhere the system itself manages every window.
    return {};
#endif
}
} // namespace vellox::desktop
