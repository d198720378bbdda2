#pragma once
// What counts as one JSON text for the targets' properties: what nlohmann/json parses, except
// that a NUL byte is never part of JSON. The library stops reading at a NUL as if the input
// ended there, so "null\0junk" would pass for null; no JSON text can hold a raw NUL (outside
// strings only whitespace may appear, inside them control characters must be escaped).

#include <nlohmann/json.hpp>
#include <string_view>

namespace quorbel_fuzz {

/// The value `text` holds, or a discarded value when it is not one JSON text.
inline nlohmann::json parseJsonText(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(text, nullptr, false);
}

}  // namespace quorbel_fuzz
