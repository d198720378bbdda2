#pragma once
// What a file that is not the regular file expected is, for error lines: "a folder", "a
// character device", "a FIFO"... A level or a store that is a folder is not "missing", and
// saying which it is tells the player what went wrong with the install.

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace engine {

class FileKind {
public:
    /// "a regular file", "a folder", "a character device", "a block device", "a FIFO",
    /// "a socket", "a symbolic link" or "a file of an unknown kind".
    static std::string of(const std::filesystem::file_status& status);
    /// The same for a stat() st_mode.
    static std::string ofMode(mode_t mode);
};

}  // namespace engine
