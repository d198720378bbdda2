#include "platform/render/detail/WindowPlatform.hpp"

#include <emscripten/emscripten.h>

namespace engine::detail {

void skipUnreachableWayland() {}

void vibrateDevice(int milliseconds) {
    EM_ASM({ if (navigator.vibrate) navigator.vibrate($0); }, milliseconds);
}

}  // namespace engine::detail
