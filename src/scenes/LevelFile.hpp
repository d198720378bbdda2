#pragma once
// Reads level files. A bad file fails as a whole with one line that names the file and what
// is wrong, so a broken level never half-loads.

#include <filesystem>
#include <string>
#include <string_view>

#include "scenes/LevelData.hpp"

namespace quorbel {

class LevelFile {
public:
    /// Parses level text; false with `error` set ("<origin>: <what>") when it is not a level.
    [[nodiscard]] static bool parse(std::string_view text, const std::string& origin, LevelData& out, std::string& error);
    /// Reads and parses a level file.
    [[nodiscard]] static bool load(const std::filesystem::path& file, LevelData& out, std::string& error);
};

}  // namespace quorbel
