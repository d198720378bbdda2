#include "platform/render/detail/DisplayWatch.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

#ifdef QUORBEL_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace engine::detail {

namespace {

bool lost = false;

#ifdef QUORBEL_HAVE_X11
/// Replaces Xlib's "XIO: fatal IO error" lines: the window says what happened in the log.
int noteIoError(Display*) {
    lost = true;
    return 0;
}

/// Called where Xlib would exit: returning leaves the display marked dead instead.
void keepRunning(Display*, void*) { lost = true; }

/// Replaces Xlib's default answer to a protocol error, which is exit(1) with the store open.
/// A window killed from outside can fail a request (a swap on a drawable the server has just
/// destroyed, GLXBadDrawable) before its connection is seen to close: either way the window
/// is gone, so the game ends as if it were closed.
int noteProtocolError(Display*, XErrorEvent*) {
    lost = true;
    return 0;
}
#endif

}  // namespace

void watchDisplay(SDL_Window* window) {
#ifdef QUORBEL_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    XSetIOErrorHandler(&noteIoError);
    XSetErrorHandler(&noteProtocolError);
    XSetIOErrorExitHandler(info.info.x11.display, &keepRunning, nullptr);
#else
    (void)window;
#endif
}

bool displayLost() { return lost; }

}  // namespace engine::detail
