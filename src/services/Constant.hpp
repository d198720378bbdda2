#pragma once
// The colour parser and the JSON records of the remote data (stored keys: PreferenceKeys.hpp).

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.hpp"

namespace quorbel {

class Constant {
public:
    /// One colour theme; every member is a colour text.
    struct Colors {
        /// The camera's background, and panel, button and label backdrops.
        std::string background;
        /// The obstacles and their trails.
        std::string obstacle;
        /// The player body and its trail, and the progress and flash accents.
        std::string player;
        /// In every theme, but nothing takes its colour.
        std::string playertrails;
        /// The road, and backdrop and icon accents (spelt as the theme database spells it).
        std::string raodcolor;
        /// Texts and most interface images.
        std::string textcolor;
    };

    /// The theme list wrapper: `{"colors": [...]}`.
    struct Response {
        std::vector<Colors> colors;
    };

    /// One row of the remote ad configuration.
    struct AdData {
        /// The ad kind: 0 banner, 1 interstitial, 2 rewarded video; other rows are ignored.
        int ad_id = 0;
        /// A label for people reading the configuration; not read.
        std::string ad_type;
        /// Whether that kind is shown.
        bool is_ad_show = false;
        /// The interstitial counter's start, match and end (row 1 only).
        int counter_start = 0;
        int counter_match = 0;
        int counter_end = 0;
    };

    /// The remote app configuration.
    struct AppConfigResponse {
        /// The newest app version (0: none announced).
        int version_code = 0;
        /// One row per ad kind.
        std::vector<AdData> ad_data;
    };

    /// The built-in theme list, stored when no list is stored yet.
    static const std::string& defaultColors();

    /// Parses a colour text; transparent black when it does not parse.
    static engine::Color getColor(std::string_view color);

    /// Maps JSON text to a record by member name: unknown members are ignored, absent (or
    /// null) members keep their zero value. False, leaving `out` untouched, when the text is
    /// not JSON or a member has the wrong type.
    static bool fromJson(std::string_view text, Response& out);
    static bool fromJson(std::string_view text, AppConfigResponse& out);

    /// Reads a stored theme list the way every screen does: wraps it as
    /// `{"colors":<text>}` and maps it. An unreadable list gives no themes.
    static Response readColorList(std::string_view storedText);
    /// The theme at `index` of `list`, or nullptr when the index is not in it (an index drawn
    /// from a longer list than the one stored now): screens then keep their own colours.
    static const Colors* themeAt(const Response& list, int index);
};

}  // namespace quorbel
