#pragma once
// Texts from data files quoted in error lines. An error names what was wrong (unknown mesh
// "torsu"), but the name comes from the file and may hold a line break or any other control
// character; written out as it is, the one error line would become several. So it is quoted
// the way JSON writes a string, with those characters escaped.

#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

/// `text` in double quotes, with quotes, backslashes and control characters escaped as in JSON
/// (bytes that are not UTF-8 become U+FFFD).
inline std::string quotedText(std::string_view text) {
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

/// `text` as one line of plain text for stderr: each control character (a line break, a
/// terminal escape, DEL) written as an escape (\n, \x1b), everything else as it is. For a line
/// that names a path or a URL the player gave, which may hold anything.
inline std::string oneLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        }
    }
    return out;
}

}  // namespace engine
