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
#endif

}  // namespace

void watchDisplay(SDL_Window* window) {
#ifdef QUORBEL_HAVE_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    XSetIOErrorHandler(&noteIoError);
    XSetIOErrorExitHandler(info.info.x11.display, &keepRunning, nullptr);
#else
    (void)window;
#endif
}

bool displayLost() { return lost; }

}  // namespace engine::detail
