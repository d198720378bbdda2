/*
 * Wraps mkdtemp, which writes the final unique name over the X's in the pattern, so the string
 * must be writable. Errors during removal are dropped, since a destructor must not throw.
 */
#include "ScratchDirectory.hpp"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace levelcheck {

ScratchDirectory::ScratchDirectory(std::string_view prefix) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("quorbel-" + std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace levelcheck
