#pragma once
// One key of the preferences store with its value, as listed by PreferencesStore::entries().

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

}  // namespace engine
