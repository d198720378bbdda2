#pragma once
// A fresh empty directory under the system temp directory, removed with its contents when the
// object goes away: each game the level check starts gets its own store.

#include <filesystem>
#include <string_view>

namespace levelcheck {

class ScratchDirectory {
public:
    /// Makes "quorbel-<prefix>-XXXXXX"; throws std::system_error when it can't.
    explicit ScratchDirectory(std::string_view prefix);
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace levelcheck
