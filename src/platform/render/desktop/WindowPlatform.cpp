/*
 * Picks SDL's x11 driver when only an X display is named in the environment, and gives
 * vibrateDevice() an empty body.
 */
#include "platform/render/detail/WindowPlatform.hpp"

#include <SDL.h>

namespace engine::detail {

void skipUnreachableWayland() {
    // A driver already chosen through the variable or the hint is left alone.
    if (SDL_getenv("SDL_VIDEODRIVER") != nullptr || SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr) return;
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    const char* x = SDL_getenv("DISPLAY");
    const bool reachable = (wayland != nullptr && *wayland != '\0') || (runtime != nullptr && *runtime != '\0');
    if (!reachable && x != nullptr && *x != '\0') SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
}

void vibrateDevice(int) {}

}  // namespace engine::detail
