#include "app/StoreDump.hpp"

#include <nlohmann/json.hpp>

#include "platform/store/PreferencesStore.hpp"

namespace quorbel {

void StoreDump::print(const engine::PreferencesStore& store, std::ostream& out) {
    for (const engine::StoreEntry& entry : store.entries()) {
        out << entry.key;
        if (entry.kind == engine::StoreValueKind::Int) {
            out << " int " << entry.intValue << '\n';
        } else {
            // Bytes that are not UTF-8 print as U+FFFD rather than failing the dump.
            out << " text " << nlohmann::json(entry.text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                << '\n';
        }
    }
}

}  // namespace quorbel
