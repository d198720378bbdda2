#pragma once
// The two forms a challenge travels in: the browser build's page with "#c=" and the code
// (a fragment never reaches a server: the page reads it), and "quorbel://c/" and the code,
// which the desktop hands to the installed game (its desktop entry registers the scheme).
// A challenge the game cannot play is refused here, with the one line the player is shown.

#include <optional>
#include <string>
#include <string_view>

#include "ghost/ChallengeCode.hpp"

namespace engine {
class World;
}

namespace quorbel {

class ChallengeLink {
public:
    static constexpr std::string_view desktopPrefix = "quorbel://c/";
    static constexpr std::string_view pageMarker = "#c=";

    /// The link for the browser build (the page the game runs in; outside one, the build's
    /// QUORBEL_PLAY_LINK) and for the desktop.
    static std::string forPage(std::string_view code);
    static std::string forDesktop(std::string_view code);
    /// The form this build shares: the page's in a browser, the desktop's elsewhere.
    static std::string forThisBuild(std::string_view code);
    /// Whether `text` is meant as a challenge link (either form), good or not.
    static bool looksLikeLink(std::string_view text);
    /// The code inside a link of either form, or nullopt when `text` is neither.
    static std::optional<std::string_view> codeOf(std::string_view text);

    struct Opened {
        std::optional<Challenge> challenge;
        /// Empty when the challenge can be played; else what the player is told.
        std::string error;
    };
    /// Reads `link` and checks it against the levels of `world`'s content: the level must be
    /// there, with the same file (so the same obstacle groups, of kinds this build has).
    static Opened open(engine::World& world, std::string_view link);

    /// CRC-32 of level `level`'s file in `world`'s content, or nullopt when it has none.
    static std::optional<std::uint32_t> levelFingerprint(engine::World& world, int level);
};

}  // namespace quorbel
