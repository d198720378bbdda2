// A browser's network reachability.

#include <emscripten/emscripten.h>

#include "platform/device/Device.hpp"

namespace engine {

namespace {

// The browser's online state, which follows its online and offline events (node: always on).
EM_JS(int, web_online, (), { return typeof navigator === "undefined" || navigator.onLine !== false ? 1 : 0; });

}  // namespace

bool Device::systemReachable() { return web_online() != 0; }

}  // namespace engine
