#pragma once
// Standard Base64 (RFC 4648 section 4): '+' and '/', '=' padding, no line breaks.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Encodes bytes as Base64 text.
std::string base64Encode(const std::vector<std::uint8_t>& bytes);
/// Decodes Base64 text; nullopt when it is not valid (bad characters, length or padding).
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

}  // namespace engine
