#pragma once
// The UI's font file, asked of fontconfig by pattern ("sans-serif:bold"), so the renderer takes
// whatever bold sans face the system has where it has it, instead of one distribution's path.
// fontconfig always answers with its nearest face; a face that is not as bold as asked, or not
// TrueType (what stb_truetype reads), is refused, so the error says what the system lacks.

#include <filesystem>
#include <optional>
#include <string>

namespace engine::gl {

class FontLookup {
public:
    /// The file of the best face for the fontconfig `pattern`; nullopt with the reason in
    /// `error` when there is none, or the best is lighter than asked or not TrueType.
    [[nodiscard]] static std::optional<std::filesystem::path> find(const std::string& pattern, std::string& error);
};

}  // namespace engine::gl
