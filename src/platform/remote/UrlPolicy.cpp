/*
 * Judges which URLs a remote read may use. A URL to be accepted goes through parse and then judge,
 * where scheme and host are weighed together; schemeOf looks at the leading characters alone, so
 * its answer accepts nothing. No state is kept between calls.
 */
#include "platform/remote/UrlPolicy.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "platform/remote/UrlParts.hpp"

namespace engine {

namespace url_parts {

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    // Passing both ends makes texts of different length unequal. The casts matter because tolower
    // is undefined for negative char values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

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

}  // namespace url_parts

namespace {

using url_parts::equalsIgnoreCase;
using url_parts::ParsedUrl;
using url_parts::parse;
using url_parts::schemeName;

// curl has already normalised numeric hosts ("127.1" -> "127.0.0.1", "[0::1]" -> "[::1]").
bool isLoopbackHost(const std::string& host) {
    if (equalsIgnoreCase(host, "localhost")) return true;
    // inet_pton takes a bare address, so the brackets of "[::1]" come off first.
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
    // Schemes are compared exactly, so parse must supply them in lower case.
    if (url.scheme == "https" && !url.host.empty()) return UrlScheme::Https;
    if (url.scheme == "http" && isLoopbackHost(url.host)) return UrlScheme::Http;
    if (url.scheme == "file" && url.host.empty()) return UrlScheme::File;
    return std::nullopt;
}

// Spelled-out ranges don't vary with the locale. Leaving out '%', '?' and '#' keeps a path from
// adding an escape, query or fragment.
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

bool UrlPolicy::redirectAllowed(UrlScheme from, UrlScheme to) {
    // Needed before the next line, where equal schemes would let file lead to file.
    if (from == UrlScheme::File) return false;
    return from == to || (from == UrlScheme::Http && to == UrlScheme::Https);
}

bool UrlPolicy::isLoopback(std::string_view url) {
    const std::optional<ParsedUrl> parsed = parse(url);
    // The scheme isn't looked at here, so acceptance still needs check.
    return parsed && isLoopbackHost(parsed->host);
}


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
