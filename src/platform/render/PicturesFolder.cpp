#include "platform/render/PicturesFolder.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace engine {

namespace {

std::string_view trimmed(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(" \t\r") - start + 1);
}

/// The value of a `"..."` shell word, its backslash escapes undone; false when it isn't one.
bool quotedValue(std::string_view word, std::string& value) {
    if (word.size() < 2 || word.front() != '"' || word.back() != '"') return false;
    value.clear();
    for (std::size_t i = 1; i + 1 < word.size(); ++i) {
        if (word[i] == '\\' && i + 2 < word.size()) ++i;
        value += word[i];
    }
    return true;
}

}  // namespace

std::filesystem::path PicturesFolder::fromUserDirs(std::string_view text, const std::filesystem::path& home) {
    // The file is a shell fragment of lines XDG_PICTURES_DIR="$HOME/Pictures", each path
    // either under $HOME or absolute (xdg-user-dirs' own rule); the last setting counts.
    std::filesystem::path found;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        const std::string_view entry = trimmed(line);
        constexpr std::string_view key = "XDG_PICTURES_DIR=";
        std::string value;
        if (entry.substr(0, key.size()) != key || !quotedValue(trimmed(entry.substr(key.size())), value)) continue;
        if (value.rfind("$HOME", 0) == 0 && !home.empty()) {
            const std::string rest = value.substr(5);
            if (rest.empty() || rest.front() == '/') found = home / std::filesystem::path(rest).relative_path();
        } else if (!value.empty() && value.front() == '/') {
            found = value;
        }
    }
    // Compared with a trailing separator on both, so "$HOME/" is the home folder too.
    const std::filesystem::path folder = (found / "").lexically_normal();
    if (found.empty() || folder.relative_path().empty() || (!home.empty() && folder == (home / "").lexically_normal())) {
        return {};
    }
    return folder.parent_path();
}

std::filesystem::path PicturesFolder::find() {
    const char* home = std::getenv("HOME");
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path dirs;
    if (config != nullptr && config[0] == '/') {
        dirs = std::filesystem::path(config) / "user-dirs.dirs";
    } else if (home != nullptr && home[0] == '/') {
        dirs = std::filesystem::path(home) / ".config" / "user-dirs.dirs";
    } else {
        return {};
    }
    std::ifstream file(dirs);
    if (!file) return {};
    std::ostringstream text;
    text << file.rdbuf();
    return fromUserDirs(text.str(), home != nullptr ? std::filesystem::path(home) : std::filesystem::path());
}

}  // namespace engine
