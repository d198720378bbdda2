#pragma once
// A private directory for one fuzz process (its store, the files it serves to the remote
// client, a level it loads). In memory (/dev/shm) when possible: the targets write files on
// every input, and disk writes would be most of their cost. Removed when the object goes.

#include <filesystem>
#include <string_view>

#include "platform/core/TemporaryDirectory.hpp"

namespace quorbel_fuzz {

class ScratchDir {
public:
    /// Makes a fresh directory whose name starts with `label`; it goes with this object.
    explicit ScratchDir(std::string_view label);

    /// The directory.
    const std::filesystem::path& path() const { return dir_.path(); }

    /// Writes `bytes` to `file` (relative to the directory), replacing it.
    void write(const std::filesystem::path& file, std::string_view bytes) const;

private:
    engine::TemporaryDirectory dir_;
};

}  // namespace quorbel_fuzz
