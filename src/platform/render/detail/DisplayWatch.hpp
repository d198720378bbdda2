#pragma once
// Notices the window's X display connection breaking (the window killed from outside with
// xkill, the X server gone, a request failing on the window just destroyed). Xlib's own answer is exit(1) from inside whatever call found it,
// which would end the game with its store still open; with the watch in place Xlib ignores
// every later call on that display and the window reports the loss, so the game ends as if
// the window were closed. Does nothing on other video drivers. Private to the window.

struct SDL_Window;

namespace engine::detail {

/// Watches the display `window` is on (X11 only).
void watchDisplay(SDL_Window* window);
/// True once the connection to the display broke.
bool displayLost();

}  // namespace engine::detail
