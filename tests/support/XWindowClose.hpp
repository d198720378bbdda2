#pragma once
// Closes another program's window on the test's X display the way a window manager's close
// button does (a WM_DELETE_WINDOW message sent to that window alone). Unlike a synthetic key
// or click, nothing can reach the other tests' windows on the shared display.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <sys/types.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

/// True while `pid` runs (an ended child stays a zombie until it is reaped).
inline bool processRunning(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("State:", 0) == 0) return line.find('Z') == std::string::npos;
    }
    return false;
}

/// Top-level windows titled exactly `title` that are mapped and viewable.
inline std::vector<::Window> viewableWindowsTitled(Display* display, const std::string& title) {
    // Other tests' windows on the shared display come and go between the listing and each
    // question about them (or a message sent to one): an error for a window gone is no
    // failure, where Xlib's default handler would end the test program.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    std::vector<::Window> found;
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return found;
    for (unsigned int i = 0; i < count; ++i) {
        XTextProperty name{};
        if (XGetWMName(display, children[i], &name) == 0 || name.value == nullptr) continue;
        const std::string text(reinterpret_cast<const char*>(name.value), name.nitems);
        XFree(name.value);
        XWindowAttributes attributes{};
        if (text == title && XGetWindowAttributes(display, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            found.push_back(children[i]);
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

/// Waits (at most `limit`) for `pid` to show a window titled `title`, asks every such window
/// to close until the program has ended, and says whether one was shown.
inline bool closeWindowWhenShown(pid_t pid, const std::string& title, std::chrono::seconds limit) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    bool shown = false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (processRunning(pid) && std::chrono::steady_clock::now() < deadline) {
        for (::Window w : viewableWindowsTitled(display, title)) {
            shown = true;
            XEvent e{};
            e.xclient.type = ClientMessage;
            e.xclient.window = w;
            e.xclient.message_type = protocols;
            e.xclient.format = 32;
            e.xclient.data.l[0] = static_cast<long>(deleteWindow);
            e.xclient.data.l[1] = CurrentTime;
            XSendEvent(display, w, False, NoEventMask, &e);
        }
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    XCloseDisplay(display);
    return shown && !processRunning(pid);
}

}  // namespace test_support
