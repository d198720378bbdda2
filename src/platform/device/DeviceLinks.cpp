// Device: the link texts the desktop builds for itself — store-app links as web pages and
// e-mail links for sharing.

#include <string_view>

#include "platform/device/Device.hpp"

namespace engine {

namespace {
constexpr std::string_view storeAppDetails = "market://details?";
constexpr std::string_view storeWebDetails = "https://play.google.com/store/apps/details?";

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}
}  // namespace

std::string Device::desktopUrl(const std::string& url) {
    // The desktop has no store app: its details page is the same page on the store's website.
    if (url.starts_with(storeAppDetails)) return std::string(storeWebDetails) + url.substr(storeAppDetails.size());
    return url;
}

std::string Device::percentEncode(const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (unreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

std::string Device::mailtoUrl(const std::string& subject, const std::string& body) {
    // Mail links want CR LF line breaks in the body (RFC 6068).
    std::string crlf;
    crlf.reserve(body.size() + 8);
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '\n' && (i == 0 || body[i - 1] != '\r')) crlf += '\r';
        crlf += body[i];
    }
    return "mailto:?subject=" + percentEncode(subject) + "&body=" + percentEncode(crlf);
}

}  // namespace engine
