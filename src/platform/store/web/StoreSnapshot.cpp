#include "platform/store/StoreSnapshot.hpp"

namespace engine {

// A page has no command line to ask for a dump, and the store is the origin's IndexedDB
// database, which the browser's developer tools already show row by row.
StoreSnapshot::Status StoreSnapshot::read(const std::filesystem::path&, std::vector<StoreRow>& rows,
                                          std::string& error) {
    rows.clear();
    error = "the browser's store is shown by the browser's developer tools, not dumped";
    return Status::Unreadable;
}

}  // namespace engine
