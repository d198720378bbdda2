// The desktop's face of the URL rules: network URLs as curl takes them apart, file URLs by
// curl's rules or stricter, and the file path the client reads.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

#include "platform/remote/UrlParts.hpp"
#include "platform/remote/UrlPolicy.hpp"
#include "platform/remote/desktop/CurlLibrary.hpp"

namespace engine {

namespace {

using url_parts::equalsIgnoreCase;
using url_parts::ParsedUrl;
using url_parts::schemeName;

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


}  // namespace

std::optional<ParsedUrl> url_parts::parse(std::string_view text) {
    const std::string scheme = schemeName(text);
    if (scheme == "http" || scheme == "https") return parseWithCurl(text);
    if (scheme != "file") return std::nullopt;  // nothing else is ever accepted: no need to ask curl
    const std::optional<FileUrl> file = parseFileUrl(text);
    if (!file) return std::nullopt;
    return ParsedUrl{"file", "", file->hasQueryOrFragment};
}

std::optional<std::string> UrlPolicy::networkUnavailable() {
    std::string why;
    if (CurlLibrary::get(&why) != nullptr) return std::nullopt;
    return why;
}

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

}  // namespace engine
