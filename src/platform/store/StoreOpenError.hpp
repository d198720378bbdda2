#pragma once
// Why the preferences store could not be opened.

#include <string>

namespace engine {

enum class StoreOpenErrorKind {
    /// Another running game process holds the store.
    Locked,
    /// The directory or the file could not be made, read or written.
    Io,
};

struct StoreOpenError {
    StoreOpenErrorKind kind = StoreOpenErrorKind::Io;
    /// One line for the player/log, naming the directory.
    std::string message;
};

}  // namespace engine
