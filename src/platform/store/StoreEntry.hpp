#pragma once
// One key of the preferences store with its value, as listed by PreferencesStore::entries().

#include <optional>
#include <string>

namespace engine {

enum class StoreValueKind { Int, Text };

struct StoreEntry {
    std::string key;
    StoreValueKind kind = StoreValueKind::Int;
    /// The value when kind is Int (0 otherwise).
    int intValue = 0;
    /// The value when kind is Text, byte for byte (empty otherwise).
    std::string text;

    bool operator==(const StoreEntry&) const = default;
};

/// What one key holds, as one read of the store finds it.
struct StoreLookup {
    /// The key holds a value, of whatever kind.
    bool present = false;
    /// That value, when it is one a setter writes (an integer within int, or a text).
    std::optional<StoreEntry> entry;
};

}  // namespace engine
