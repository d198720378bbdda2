#include "platform/remote/UrlPolicy.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <cstdlib>
#else
#include <filesystem>

#include "platform/remote/desktop/CurlLibrary.hpp"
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

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The scheme as the URL's first characters give it (RFC 3986: a letter, then letters, digits,
// '+', '-' or '.', then ':'), lower-cased; empty when it has none. It only sorts URLs: on the
// desktop file:// ones are taken apart here, network ones by curl.
std::string schemeName(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(text[0]))) return {};
    std::string scheme;
    for (const char c : text.substr(0, colon)) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
        scheme += static_cast<char>(std::tolower(u));
    }
    return scheme;
}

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
// A file URL taken apart as curl takes it, or stricter: no blank or control character
// anywhere; "file:" then either "//" and an authority of nothing, "localhost" or "127.0.0.1"
// before the path, or the path at once; an absolute path that is no drive letter. `path` is
// still percent-encoded and ends before any query or fragment.
struct FileUrl {
    std::string_view path;
    bool hasQueryOrFragment = false;
};

std::optional<FileUrl> parseFileUrl(std::string_view text) {
    const bool blank = std::any_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
    if (blank || schemeName(text) != "file") return std::nullopt;
    std::string_view rest = text.substr(std::string_view("file:").size());
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        if (slash == std::string_view::npos) return std::nullopt;
        const std::string_view authority = rest.substr(0, slash);
        if (!authority.empty() && !equalsIgnoreCase(authority, "localhost") && authority != "127.0.0.1") {
            return std::nullopt;  // another machine's share: not a folder of this one
        }
        rest.remove_prefix(slash);
    }
    FileUrl url;
    const std::size_t end = rest.find_first_of("?#");
    url.hasQueryOrFragment = end != std::string_view::npos;
    url.path = rest.substr(0, end);
    if (url.path.empty() || url.path.front() != '/') return std::nullopt;  // relative to wherever we run
    if (url.path.size() >= 3 && std::isalpha(static_cast<unsigned char>(url.path[1])) &&
        (url.path[2] == ':' || url.path[2] == '|')) {
        return std::nullopt;  // a drive letter means nothing here
    }
    return url;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// `encoded` with every %XX replaced by its byte; a '%' not followed by two hex digits stays as
// it is. Nullopt when a byte decodes to a control character (a NUL would cut the path short).
std::optional<std::string> percentDecoded(std::string_view encoded) {
    std::string out;
    out.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const int high = encoded[i] == '%' && i + 2 < encoded.size() ? hexValue(encoded[i + 1]) : -1;
        const int low = high >= 0 ? hexValue(encoded[i + 2]) : -1;
        if (low < 0) {
            out += encoded[i];
            continue;
        }
        const auto byte = static_cast<unsigned char>(high * 16 + low);
        if (byte < 0x20 || byte == 0x7f) return std::nullopt;
        out += static_cast<char>(byte);
        i += 2;
    }
    return out;
}

struct UrlDeleter {
    const CurlLibrary* curl;
    void operator()(CURLU* url) const { curl->url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

// Nullopt when the part is absent.
std::optional<std::string> urlPart(const CurlLibrary& curl, CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl.url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr) return std::nullopt;
    std::string value(text);
    curl.free(text);
    return value;
}

// Network URLs go through curl's own parser, so the host judged is the host curl connects to.
std::optional<ParsedUrl> parseWithCurl(std::string_view text) {
    const CurlLibrary* curl = CurlLibrary::get();
    if (curl == nullptr) return std::nullopt;
    UrlHandle url(curl->url(), UrlDeleter{curl});
    if (!url) return std::nullopt;
    const std::string copy(text);  // curl wants a NUL-terminated string
    if (curl->url_set(url.get(), CURLUPART_URL, copy.c_str(), 0) != CURLUE_OK) return std::nullopt;
    ParsedUrl parsed;
    parsed.scheme = urlPart(*curl, url.get(), CURLUPART_SCHEME).value_or("");
    parsed.host = urlPart(*curl, url.get(), CURLUPART_HOST).value_or("");
    parsed.hasQueryOrFragment = urlPart(*curl, url.get(), CURLUPART_QUERY).has_value() ||
                                urlPart(*curl, url.get(), CURLUPART_FRAGMENT).has_value();
    return parsed;
}

std::optional<ParsedUrl> parse(std::string_view text) {
    const std::string scheme = schemeName(text);
    if (scheme == "http" || scheme == "https") return parseWithCurl(text);
    if (scheme != "file") return std::nullopt;  // nothing else is ever accepted: no need to ask curl
    const std::optional<FileUrl> file = parseFileUrl(text);
    if (!file) return std::nullopt;
    return ParsedUrl{"file", "", file->hasQueryOrFragment};
}
#endif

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

std::optional<UrlScheme> UrlPolicy::schemeOf(std::string_view url) {
    const std::string scheme = schemeName(url);
    if (scheme == "https") return UrlScheme::Https;
    if (scheme == "http") return UrlScheme::Http;
    if (scheme == "file") return UrlScheme::File;
    return std::nullopt;
}

std::optional<UrlScheme> UrlPolicy::check(std::string_view url) {
    const std::optional<ParsedUrl> parsed = parse(url);
    return parsed ? judge(*parsed) : std::nullopt;
}

std::optional<UrlScheme> UrlPolicy::checkBase(std::string_view base) {
    const std::optional<ParsedUrl> parsed = parse(base);
    if (!parsed || parsed->hasQueryOrFragment) return std::nullopt;
    return judge(*parsed);
}

#ifdef __EMSCRIPTEN__
std::optional<std::string> UrlPolicy::networkUnavailable() { return std::nullopt; }  // fetch() is always there
#else
std::optional<std::string> UrlPolicy::networkUnavailable() {
    std::string why;
    if (CurlLibrary::get(&why) != nullptr) return std::nullopt;
    return why;
}
#endif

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
    const std::optional<FileUrl> file = parseFileUrl(url);
    if (!file) return std::nullopt;
    std::optional<std::string> decoded = percentDecoded(file->path);
    if (!decoded) return std::nullopt;
    // Leading slashes count as one, as Linux takes them (POSIX leaves exactly two to the
    // system, so the library keeps "//" as it is).
    const std::size_t first = decoded->find_first_not_of('/');
    decoded->erase(0, (first == std::string::npos ? decoded->size() : first) - 1);
    // Dot segments go by the letter, as a browser or curl takes them, not through whatever
    // links the folders on the way hold.
    return std::filesystem::path(*decoded).lexically_normal().string();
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
