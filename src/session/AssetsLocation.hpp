#pragma once
// Where the game's content folder is. An installed game carries no path of the machine it was
// built on: it finds its content beside itself, as `<prefix>/bin/quorbel` finds
// `<prefix>/share/quorbel`, wherever the prefix is (/usr, /usr/local, an unpacked .deb, a
// DESTDIR). The build tree has the same layout through a link the build makes. A folder given
// on the command line or in QUORBEL_ASSETS_DIR wins over both.

#include <filesystem>
#include <optional>
#include <string>

namespace quorbel {

class AssetsLocation {
public:
    /// The content folder beside `executable`: `<dir of executable>/../share/quorbel`.
    static std::filesystem::path besideExecutable(const std::filesystem::path& executable);

    /// `given` when it is not empty, else the folder beside `executable` when that is a folder;
    /// nullopt otherwise, with `error` naming where it looked and how to say where it is.
    static std::optional<std::filesystem::path> find(const std::filesystem::path& given,
                                                     const std::filesystem::path& executable, std::string& error);

    /// The running program's own file (/proc/self/exe); empty when the system won't say.
    static std::filesystem::path runningExecutable();
};

}  // namespace quorbel
