/*
 * Turns a file's type into a phrase for error lines, either from a std::filesystem status or from
 * a raw stat mode. Both routes use the same wording, so a new phrase has to be added to each.
 */
#include "platform/core/FileKind.hpp"

#include <sys/stat.h>

namespace engine {

std::string FileKind::of(const std::filesystem::file_status& status) {
    using std::filesystem::file_type;
    switch (status.type()) {
        case file_type::regular: return "a regular file";
        case file_type::directory: return "a folder";
        case file_type::character: return "a character device";
        case file_type::block: return "a block device";
        case file_type::fifo: return "a FIFO";
        case file_type::socket: return "a socket";
        case file_type::symlink: return "a symbolic link";
        // Also reached for a status of not_found, so callers should rule out absence first.
        default: return "a file of an unknown kind";
    }
}

std::string FileKind::ofMode(mode_t mode) {
    if (S_ISREG(mode)) return "a regular file";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "a file of an unknown kind";
}

}  // namespace engine
