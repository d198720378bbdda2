/*
 * Passes a buzz on to the browser, and leaves the choice of video driver alone.
 */
#include "platform/render/detail/WindowPlatform.hpp"

#include <emscripten/emscripten.h>

namespace engine::detail {

namespace {

// The test keeps browsers without the Vibration API from throwing; there the call does nothing.
EM_JS(void, web_vibrate, (int milliseconds), {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
});

}  // namespace

void skipUnreachableWayland() {}

void vibrateDevice(int milliseconds) { web_vibrate(milliseconds); }

}  // namespace engine::detail
