#pragma once
// Reads a data directory the way the game would after a crash: the store must open without
// being moved aside, pass SQLite's full integrity check once closed, and hold integers where
// the game keeps integers.

#include <filesystem>
#include <string>

#include "crash/ProgressLedger.hpp"

namespace crash_test {

struct StoreReading {
    bool readable = false;
    /// Why the store is not readable, or which of its values has the wrong kind.
    std::string problem;
    Progress progress;
};

/// Opens the store in `directory` (the game must not be running), reads the progress and closes
/// it again. A directory with no store yet reads as a first start.
StoreReading readStore(const std::filesystem::path& directory);

}  // namespace crash_test
