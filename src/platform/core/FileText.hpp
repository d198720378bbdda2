#pragma once
// A whole file read into memory, refused past a size cap. The game's data files (templates,
// levels, replays) are read this way: a wrong path or an outsized file says so in one line
// instead of filling memory, and the bytes come in one read rather than through a stream
// copy, which a browser build runs a character at a time.

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

struct FileText {
    std::string text;
    /// Empty when the file was read; else "cannot read (why)" or "larger than N bytes".
    std::string error;

    bool ok() const { return error.empty(); }
};

/// The bytes of `file`, at most `maxBytes` of them (a larger file is refused, not cut).
FileText readFileText(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace engine
