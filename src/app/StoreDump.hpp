#pragma once
// Prints the saved progress for players and support: one line per key, sorted by key:
//   <key> int <value>
//   <key> text "<JSON string>"

#include <ostream>

namespace engine {
class PreferencesStore;
}

namespace quorbel {

class StoreDump {
public:
    /// Writes every stored key of `store` to `out`.
    static void print(const engine::PreferencesStore& store, std::ostream& out);
};

}  // namespace quorbel
