#pragma once
// A whole file read into memory, refused past a size cap. The game's data files (templates,
// levels, replays, the UI font) and a file:// database are read this way: a wrong path or an
// outsized file says so in one line instead of filling memory, and only a regular file is read,
// since a FIFO or a device would block the frame loop in open() or read().

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

struct FileText {
    enum class Problem { None, Missing, NotRegular, TooLarge, Unreadable };

    std::string text;
    Problem problem = Problem::None;
    /// Empty when the file was read; else "cannot read (why)" or "larger than N bytes".
    std::string error;

    bool ok() const { return problem == Problem::None; }
};

/// The bytes of `file`, at most `maxBytes` of them: a larger file (or one that grows past the
/// cap while it is read) is refused, not cut.
FileText readFileText(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace engine
