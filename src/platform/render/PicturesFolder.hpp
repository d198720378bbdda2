#pragma once
// Where a desktop user keeps pictures: the XDG user directory PICTURES, found as xdg-user-dir
// finds it, in $XDG_CONFIG_HOME/user-dirs.dirs (else ~/.config/user-dirs.dirs). That file is
// the desktop's own (xdg-user-dirs-update writes it in the user's language: "Bilder",
// "Images"), so a screenshot lands where the player's file manager shows pictures.

#include <filesystem>
#include <string_view>

namespace engine {

class PicturesFolder {
public:
    /// The pictures folder from the environment and the user's user-dirs.dirs; empty when no
    /// pictures folder is set, or when it is the home folder itself (xdg-user-dir's answer for
    /// a folder the user has switched off).
    static std::filesystem::path find();

    /// The same rule on a user-dirs.dirs text and a home folder (empty: unknown).
    static std::filesystem::path fromUserDirs(std::string_view text, const std::filesystem::path& home);
};

}  // namespace engine
