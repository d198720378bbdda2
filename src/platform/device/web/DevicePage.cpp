// The address of the page the game runs in.

#include <emscripten/emscripten.h>

#include "platform/device/Device.hpp"

namespace engine {

namespace {

// Writes the page's origin and path into `out` (`size` bytes, cut short to fit) and gives its
// whole length in bytes; -1 under node or on a page not served over http(s) (a saved file),
// whose address nobody else could open.
EM_JS(int, web_page_address, (char* out, int size), {
    if (typeof location === "undefined" || !/^https?:$/.test(location.protocol)) return -1;
    var address = location.origin + location.pathname;
    stringToUTF8(address, out, size);
    return lengthBytesUTF8(address);
});

}  // namespace

std::optional<std::string> Device::pageAddress() {
    std::string address(256, '\0');
    int length = web_page_address(address.data(), static_cast<int>(address.size()) + 1);
    if (length < 0) return std::nullopt;
    if (static_cast<std::size_t>(length) > address.size()) {
        address.assign(static_cast<std::size_t>(length), '\0');
        length = web_page_address(address.data(), length + 1);
    }
    address.resize(static_cast<std::size_t>(length));
    return address;
}

}  // namespace engine
