/*
 * Ties a uniquely named directory to one owning object, where an empty path means nothing is
 * owned, so a moved-from object deletes nothing.
 */
#include "platform/core/TemporaryDirectory.hpp"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

namespace engine {

TemporaryDirectory::TemporaryDirectory(std::string_view prefix, std::filesystem::path parent) {
    if (parent.empty()) parent = std::filesystem::temp_directory_path();
    std::string pattern = (parent / ("quorbel-" + std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real name only after this call.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() { remove(); }

// A plain move may leave the source path unspecified; the exchange surely empties it.
TemporaryDirectory::TemporaryDirectory(TemporaryDirectory&& other) noexcept
    : path_(std::exchange(other.path_, {})) {}

TemporaryDirectory& TemporaryDirectory::operator=(TemporaryDirectory&& other) noexcept {
    // Without this check, self-assignment would delete the directory.
    if (this != &other) {
        remove();
        path_ = std::exchange(other.path_, {});
    }
    return *this;
}

void TemporaryDirectory::remove() noexcept {
    if (path_.empty()) return;
    std::error_code ignored;
    // Emptying a directory needs write and search permission on it.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(path_, ignored);
    path_.clear();
}

}  // namespace engine
