#pragma once
// HTML colour texts: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" and a few colour names.

#include <optional>
#include <string_view>

#include "platform/core/Color.hpp"

namespace engine {

/// Parses an HTML colour text; nullopt when it is not one (empty, bad digits, wrong length).
std::optional<Color> parseHtmlColor(std::string_view text);

}  // namespace engine
