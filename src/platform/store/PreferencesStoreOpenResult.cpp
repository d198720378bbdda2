// What PreferencesStore::open gives, shared by the desktop and the browser store.

#include "platform/store/PreferencesStore.hpp"

#include <utility>

namespace engine {

PreferencesStore::OpenResult PreferencesStore::OpenResult::success(PreferencesStore store) {
    OpenResult result;
    result.store_.emplace(std::move(store));
    return result;
}

PreferencesStore::OpenResult PreferencesStore::OpenResult::failure(StoreOpenErrorKind kind, std::string message) {
    OpenResult result;
    result.error_ = StoreOpenError{kind, std::move(message)};
    return result;
}

PreferencesStore& PreferencesStore::OpenResult::store() { return store_.value(); }

}  // namespace engine
