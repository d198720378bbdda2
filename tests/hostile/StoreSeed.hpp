#pragma once
// Known values put into a player's store before the game meets a hostile server, and the
// store the game's rules call for afterwards. Every seeded value differs from its first-run
// value and from anything a hostile row serves, so any change shows.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/store/StoreEntry.hpp"

namespace engine {

/// Shows an entry in test output with long texts cut short (some hold 20 KB of brackets).
inline void PrintTo(const StoreEntry& entry, std::ostream* out) {
    *out << entry.key << '=';
    if (entry.kind == StoreValueKind::Int) {
        *out << entry.intValue;
    } else {
        *out << '"' << entry.text.substr(0, 60) << (entry.text.size() > 60 ? "...\"" : "\"");
    }
}

}  // namespace engine

namespace hostile {

struct HostileCase;

class StoreSeed {
public:
    /// The theme list stored before the game starts.
    static const std::string& themes();
    /// The raw app configuration stored before the game starts.
    static const std::string& appConfig();

    /// Overwrites the theme list, the app configuration and the values mapped from it in
    /// the store of `dataDir` (which must not be open). False when the store can't be used.
    static bool plant(const std::filesystem::path& dataDir);
    /// Every entry of the store of `dataDir`, read through a fresh open; empty when it can't be opened.
    static std::vector<engine::StoreEntry> read(const std::filesystem::path& dataDir);
    /// `before` as `row` must leave it once both reads have finished.
    static std::vector<engine::StoreEntry> expectedAfter(std::vector<engine::StoreEntry> before, const HostileCase& row);
    /// The entries of `entries` that the remote configuration may write.
    static std::vector<engine::StoreEntry> remoteOwned(const std::vector<engine::StoreEntry>& entries);
    /// The integer under `key` in `entries`, or `fallback`.
    static int intOf(const std::vector<engine::StoreEntry>& entries, const std::string& key, int fallback = -1);
};

}  // namespace hostile
