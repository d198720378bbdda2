#pragma once
// Where the game keeps the player's data on a desktop: $XDG_DATA_HOME/quorbel, else
// $HOME/.local/share/quorbel.

#include <filesystem>
#include <string_view>
#include <system_error>

namespace engine {

class DataDirectory {
public:
    /// The data directory from the environment (XDG_DATA_HOME, HOME, then the password
    /// database's home); empty when no home directory can be found.
    static std::filesystem::path defaultDirectory();

    /// The same rule on given values (null or empty means unset). XDG_DATA_HOME counts only
    /// when absolute: the XDG base-directory rules ignore a relative one.
    static std::filesystem::path fromEnvironment(const char* xdgDataHome, const char* home);

    /// The folder the store file `fileName` in `directory` really lives in, through any
    /// symlinks (of the file or of the folders): the lock beside it then keeps out a second
    /// game that reaches the same file another way. `directory` itself when nothing resolves.
    /// Makes `directory` and each missing folder above it private to the user (0700), as the
    /// XDG rules ask of the folders a program makes: what the player saves is no one else's to
    /// read. Folders that exist are left as they are. False with the reason in `ec`.
    static bool create(const std::filesystem::path& directory, std::error_code& ec);

    static std::filesystem::path storeHome(const std::filesystem::path& directory, std::string_view fileName);
};

}  // namespace engine
