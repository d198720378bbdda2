// The browser's face of the URL rules: the browser's own parser, and fetch(), always there.

#include <emscripten/emscripten.h>

#include <cstdlib>

#include "platform/remote/UrlParts.hpp"
#include "platform/remote/UrlPolicy.hpp"

namespace engine {

namespace {

// In a browser the URL is taken apart by the browser's own parser, the one fetch() uses:
// "scheme\nhost\nq" (q is 1 with a query or fragment) in malloc'ed text, or 0 when it fails.
EM_JS(char*, web_url_parts, (const char* text), {
    var url;
    try { url = new URL(UTF8ToString(text)); } catch (e) { return 0; }
    var parts = url.protocol.slice(0, -1) + "\n" + url.hostname + "\n" +
                (url.search || url.hash || /[?#]/.test(UTF8ToString(text)) ? "1" : "0");
    var size = lengthBytesUTF8(parts) + 1;
    var out = _malloc(size);
    stringToUTF8(parts, out, size);
    return out;
});

}  // namespace

std::optional<url_parts::ParsedUrl> url_parts::parse(std::string_view text) {
    const std::string copy(text);
    char* parts = web_url_parts(copy.c_str());
    if (parts == nullptr) return std::nullopt;
    const std::string all(parts);
    free(parts);  // allocated by the JavaScript side with malloc
    const std::size_t first = all.find('\n');
    const std::size_t second = all.find('\n', first + 1);
    ParsedUrl parsed;
    parsed.scheme = all.substr(0, first);
    parsed.host = all.substr(first + 1, second - first - 1);
    parsed.hasQueryOrFragment = all.substr(second + 1) == "1";
    return parsed;
}

std::optional<std::string> UrlPolicy::networkUnavailable() { return std::nullopt; }  // fetch() is always there

}  // namespace engine
