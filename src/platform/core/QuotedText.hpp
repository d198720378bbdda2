#pragma once
// Texts from data files quoted in error lines. An error names what was wrong (unknown mesh
// "torsu"), but the name comes from the file and may hold a line break or any other control
// character; written out as it is, the one error line would become several. So it is quoted
// the way JSON writes a string, with those characters escaped.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

/// `text` in double quotes, with quotes, backslashes and control characters escaped as in JSON
/// (bytes that are not UTF-8 become U+FFFD).
inline std::string quotedText(std::string_view text) {
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
