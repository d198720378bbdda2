// The store's typed reads, shared by the desktop and the browser store: each is the face's
// one lookup() of the key, narrowed to what the caller asked.

#include "platform/store/PreferencesStore.hpp"

namespace engine {

bool PreferencesStore::has(std::string_view key) const { return lookup(key).present; }

int PreferencesStore::getInt(std::string_view key, int fallback) const {
    const StoreLookup found = lookup(key);
    return found.entry && found.entry->kind == StoreValueKind::Int ? found.entry->intValue : fallback;
}

std::string PreferencesStore::getString(std::string_view key, std::string_view fallback) const {
    StoreLookup found = lookup(key);
    if (found.entry && found.entry->kind == StoreValueKind::Text) return std::move(found.entry->text);
    return std::string(fallback);
}

std::optional<StoreValueKind> PreferencesStore::kindOf(std::string_view key) const {
    const StoreLookup found = lookup(key);
    if (!found.entry) return std::nullopt;
    return found.entry->kind;
}

}  // namespace engine
