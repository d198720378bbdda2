#pragma once
// Where runs are kept: each level's best under "ghost." and its number, the daily's under
// "daily.ghost", as challenge codes (versioned and checksummed, so a damaged value reads as no
// ghost). A code longer than maxStoredChars is not stored: a ghost costs the store under 1 KiB.

#include <optional>
#include <string>

#include "ghost/ChallengeCode.hpp"

namespace quorbel {

class GamePreferences;

class GhostStore {
public:
    static constexpr std::size_t maxStoredChars = 1000;

    /// The key of level `level`'s best run.
    static std::string key(int level);
    /// The run kept under `key`, when one is there and reads.
    static std::optional<Challenge> load(const GamePreferences& prefs, const std::string& key);
    /// Keeps `challenge` under `key`; false (nothing written) when its code is too long.
    static bool save(GamePreferences& prefs, const std::string& key, const Challenge& challenge);

    /// The home screen's ghost switch (missing: on, not written).
    static bool shown(const GamePreferences& prefs);
    static void setShown(GamePreferences& prefs, bool shown);
};

}  // namespace quorbel
