#pragma once
// A URL taken apart, for UrlPolicy to judge. The parsing is the platform's, so the URL judged
// is the URL its client will read: on a desktop curl's parser and file URLs by curl's rules
// (desktop/UrlParts.cpp), in a browser the browser's own, the one fetch() uses (web/).

#include <optional>
#include <string>
#include <string_view>

namespace engine::url_parts {

struct ParsedUrl {
    std::string scheme;
    std::string host;  // empty when the URL has none (file://)
    bool hasQueryOrFragment = false;
};

bool equalsIgnoreCase(std::string_view a, std::string_view b);

// The scheme as the URL's first characters give it (RFC 3986: a letter, then letters, digits,
// '+', '-' or '.', then ':'), lower-cased; empty when it has none. It only sorts URLs: on the
// desktop file:// ones are taken apart here, network ones by curl.
std::string schemeName(std::string_view text);

/// `text` taken apart as this platform's client takes it; nullopt when it can't be.
std::optional<ParsedUrl> parse(std::string_view text);

}  // namespace engine::url_parts
