/*
 * Settles which folder the game content is read from: a given path first, else one worked out from
 * the executable's own path, else an error text for the user.
 */
#include "session/AssetsLocation.hpp"

#include <system_error>

namespace quorbel {

std::filesystem::path AssetsLocation::besideExecutable(const std::filesystem::path& executable) {
    // The ".." is resolved in the text alone: /usr/bin/quorbel gives /usr/bin/../share/quorbel,
    // then /usr/share/quorbel.
    return (executable.parent_path() / ".." / "share" / "quorbel").lexically_normal();
}

std::optional<std::filesystem::path> AssetsLocation::find(const std::filesystem::path& given,
                                                          const std::filesystem::path& executable,
                                                          std::string& error) {
    // A given folder is taken as it stands: a wrong one fails on its first file, which names it.
    if (!given.empty()) return given;
    if (executable.empty()) {
        error = "no game content: the program can't tell where it is installed; give the content "
                "folder with --assets DIR or QUORBEL_ASSETS_DIR";
        return std::nullopt;
    }
    const std::filesystem::path beside = besideExecutable(executable);
    std::error_code ec;
    // With an error code, a folder that can't be examined counts as not being one instead of
    // throwing.
    if (std::filesystem::is_directory(beside, ec)) return beside;
    error = "no game content: " + beside.string() + " is not a folder (is the game installed whole?); give the "
            "content folder with --assets DIR or QUORBEL_ASSETS_DIR";
    return std::nullopt;
}

std::filesystem::path AssetsLocation::runningExecutable() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // A failed read becomes an empty path, which find() treats as an unknown install place.
    return ec ? std::filesystem::path() : self;
}

}  // namespace quorbel
