#pragma once
// Runs a program and lists every shared object it loaded, as the dynamic loader itself reports
// them (LD_DEBUG=files), child processes included: the proof of what a run pulled in.

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/Process.hpp"

namespace test_support {

struct LoadedRun {
    ProcessResult result;
    /// The file names (no folder) of every shared object loaded.
    std::set<std::string> loaded;

    /// The loaded files whose names start with one of `prefixes`, space-separated ("" for none).
    std::string startingWith(const std::vector<std::string_view>& prefixes) const {
        std::string found;
        for (const std::string& file : loaded) {
            if (std::any_of(prefixes.begin(), prefixes.end(), [&](std::string_view p) { return file.starts_with(p); })) {
                found += file + ' ';
            }
        }
        return found;
    }

    /// Every loaded file, space-separated, for a failure message.
    std::string all() const {
        std::string out;
        for (const std::string& file : loaded) out += file + ' ';
        return out;
    }
};

/// Runs `program` with `args` and `settings`, the loader's report written under `scratch`
/// (which must hold no other file named "ld.*") and read back.
inline LoadedRun runListingLibraries(const std::string& program, const std::vector<std::string>& args,
                                     const std::filesystem::path& scratch, ProcessSettings settings = {}) {
    namespace fs = std::filesystem;
    const fs::path log = scratch / "ld";
    settings.add.push_back("LD_DEBUG=files");
    settings.add.push_back("LD_DEBUG_OUTPUT=" + log.string());
    LoadedRun run{runProcess(program, args, settings), {}};
    // One file per process: <log>.<pid>. Lines read "file=libX.so.1 [0];  needed by ..."
    // and "file=libX.so.1 [0];  generating link map".
    for (const auto& entry : fs::directory_iterator(scratch)) {
        if (entry.path().stem() != log.filename()) continue;
        for (const std::string& line : lines(readWhole(entry.path()))) {
            const auto at = line.find("file=");
            if (at == std::string::npos) continue;
            const std::string named = line.substr(at + 5, line.find_first_of(" \t", at) - at - 5);
            run.loaded.insert(fs::path(named).filename().string());
        }
        fs::remove(entry.path());
    }
    return run;
}

}  // namespace test_support
