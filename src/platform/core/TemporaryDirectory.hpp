#pragma once
// A fresh, empty directory of one's own (a test's, a tool's game, a fuzz process's), removed
// with everything in it when the object goes away. Made with mkdtemp, so processes and
// threads running side by side never share one.

#include <filesystem>
#include <string_view>

namespace engine {

class TemporaryDirectory {
public:
    /// A new directory "quorbel-<prefix>-XXXXXX" under `parent` (the system temp directory,
    /// $TMPDIR or /tmp, by default). Throws std::system_error when it can't be made.
    explicit TemporaryDirectory(std::string_view prefix = "test", std::filesystem::path parent = {});
    /// Removes it, giving back first the permissions a test may have taken away.
    ~TemporaryDirectory();
    TemporaryDirectory(TemporaryDirectory&& other) noexcept;
    TemporaryDirectory& operator=(TemporaryDirectory&& other) noexcept;
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    /// A path inside the directory.
    std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

private:
    void remove() noexcept;

    std::filesystem::path path_;
};

}  // namespace engine
