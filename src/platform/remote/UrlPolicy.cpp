#include "platform/remote/UrlPolicy.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <cstdlib>
#else
#include <curl/curl.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

namespace engine {

namespace {

struct ParsedUrl {
    std::string scheme;
    std::string host;  // empty when the URL has none (file://)
    bool hasQueryOrFragment = false;
};

#ifdef __EMSCRIPTEN__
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

std::optional<ParsedUrl> parse(std::string_view text) {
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
#else
struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// Nullopt when the part is absent.
std::optional<std::string> urlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr) return std::nullopt;
    std::string value(text);
    curl_free(text);
    return value;
}

std::optional<ParsedUrl> parse(std::string_view text) {
    UrlHandle url(curl_url());
    if (!url) return std::nullopt;
    const std::string copy(text);  // curl wants a NUL-terminated string
    if (curl_url_set(url.get(), CURLUPART_URL, copy.c_str(), 0) != CURLUE_OK) return std::nullopt;
    ParsedUrl parsed;
    parsed.scheme = urlPart(url.get(), CURLUPART_SCHEME).value_or("");
    parsed.host = urlPart(url.get(), CURLUPART_HOST).value_or("");
    parsed.hasQueryOrFragment = urlPart(url.get(), CURLUPART_QUERY).has_value() ||
                                urlPart(url.get(), CURLUPART_FRAGMENT).has_value();
    return parsed;
}
#endif

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// curl has already normalised numeric hosts ("127.1" -> "127.0.0.1", "[0::1]" -> "[::1]").
bool isLoopbackHost(const std::string& host) {
    if (equalsIgnoreCase(host, "localhost")) return true;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        const std::string inner = host.substr(1, host.size() - 2);
        in6_addr address{};
        return inet_pton(AF_INET6, inner.c_str(), &address) == 1 &&
               std::memcmp(&address, &in6addr_loopback, sizeof address) == 0;
    }
    in_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

std::optional<UrlScheme> judge(const ParsedUrl& url) {
    if (url.scheme == "https" && !url.host.empty()) return UrlScheme::Https;
    if (url.scheme == "http" && isLoopbackHost(url.host)) return UrlScheme::Http;
    if (url.scheme == "file" && url.host.empty()) return UrlScheme::File;
    return std::nullopt;
}

bool isPathChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '/';
}

}  // namespace

std::optional<UrlScheme> UrlPolicy::check(std::string_view url) {
    const std::optional<ParsedUrl> parsed = parse(url);
    return parsed ? judge(*parsed) : std::nullopt;
}

std::optional<UrlScheme> UrlPolicy::checkBase(std::string_view base) {
    const std::optional<ParsedUrl> parsed = parse(base);
    if (!parsed || parsed->hasQueryOrFragment) return std::nullopt;
    return judge(*parsed);
}

bool UrlPolicy::redirectAllowed(UrlScheme from, UrlScheme to) {
    if (from == UrlScheme::File) return false;
    return from == to || (from == UrlScheme::Http && to == UrlScheme::Https);
}

bool UrlPolicy::isLoopback(std::string_view url) {
    const std::optional<ParsedUrl> parsed = parse(url);
    return parsed && isLoopbackHost(parsed->host);
}

#ifndef __EMSCRIPTEN__
// Only the desktop client reads files itself; the browser build fetches them.
std::optional<std::string> UrlPolicy::localPath(std::string_view url) {
    UrlHandle handle(curl_url());
    const std::string copy(url);
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, copy.c_str(), 0) != CURLUE_OK) return std::nullopt;
    if (urlPart(handle.get(), CURLUPART_SCHEME).value_or("") != "file") return std::nullopt;
    char* text = nullptr;
    if (curl_url_get(handle.get(), CURLUPART_PATH, &text, CURLU_URLDECODE) != CURLUE_OK || text == nullptr) {
        return std::nullopt;
    }
    std::string path(text);
    curl_free(text);
    return path;
}
#endif

bool UrlPolicy::isDatabasePath(std::string_view path) {
    // '.' is not a path character, so ".." can't get through; the check stays in case the
    // character set ever grows.
    return !path.empty() && std::all_of(path.begin(), path.end(), isPathChar) &&
           path.find("..") == std::string_view::npos;
}

const char* UrlPolicy::protocolName(UrlScheme scheme) {
    switch (scheme) {
        case UrlScheme::Https: return "https";
        case UrlScheme::Http: return "http";
        case UrlScheme::File: return "file";
    }
    return "https";
}

std::string UrlPolicy::withTrailingSlash(std::string url) {
    if (!url.empty() && url.back() != '/') url.push_back('/');
    return url;
}

}  // namespace engine
