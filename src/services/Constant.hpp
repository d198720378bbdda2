#pragma once
// Names of every stored key, the colour parser and the JSON records of the remote data.

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.hpp"

namespace quorbel {

class Constant {
public:
    // Stored keys, letter for letter as they are kept on the device.
    static inline const std::string LEVEL_NUMBER = "Level";
    static inline const std::string LEVEL_INCREMENT = "LevelIncrement";
    static inline const std::string SCORE = "score";
    static inline const std::string PLAYER_SKIN_INDEX = "playerSkinIndex";
    static inline const std::string PLAYER_INDEX = "playerIndex";
    static inline const std::string COUNTER_START = "counterStart";
    static inline const std::string COUNTER_MATCH = "counterMatch";
    static inline const std::string COUNTER_END = "counterEnd";
    static inline const std::string isBannerShow = "isBannerShow";
    static inline const std::string isInterstitialShow = "isInterstitialShow";
    static inline const std::string isRewardedShow = "isRewardedShow";
    static inline const std::string versionCode = "versionCode";
    static inline const std::string OBSTECLE_TOTAL_NUMBER = "obstecleTotalNumber";
    static inline const std::string COLOR_INDEX = "colorIndex";
    static inline const std::string OBSTECLE_NUMBER = "obstecleNumber";
    static inline const std::string COLORS = "colors";
    static inline const std::string APP_CONFIG = "appConfig";

    /// One colour theme; every member is a colour text.
    struct Colors {
        std::string background;
        std::string obstacle;
        std::string player;
        std::string playertrails;
        std::string raodcolor;
        std::string textcolor;
    };

    /// The theme list wrapper: `{"colors": [...]}`.
    struct Response {
        std::vector<Colors> colors;
    };

    /// One row of the remote ad configuration.
    struct AdData {
        int ad_id = 0;
        std::string ad_type;
        bool is_ad_show = false;
        int counter_start = 0;
        int counter_match = 0;
        int counter_end = 0;
    };

    /// The remote app configuration.
    struct AppConfigResponse {
        int version_code = 0;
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
