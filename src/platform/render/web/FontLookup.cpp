// The UI's font in a browser: there is no fontconfig and no system font to ask for; the page
// packs one TrueType face at kPackedFont, and every pattern gets it.

#include "platform/render/detail/FontLookup.hpp"

#include <system_error>

namespace engine::gl {

namespace {
constexpr const char* kPackedFont = "/fonts/ui.ttf";
}

std::optional<std::filesystem::path> FontLookup::find(const std::string& pattern, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(kPackedFont, ec)) return std::filesystem::path(kPackedFont);
    error = "no font for \"" + pattern + "\": the page packed none at " + kPackedFont;
    return std::nullopt;
}

}  // namespace engine::gl
