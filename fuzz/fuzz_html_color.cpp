// Colour texts as the game meets them: theme members from the remote database, skin colours,
// and "color" members of template files. Every reader goes through engine::parseHtmlColor;
// the game's getColor and the skin shop's own parser put transparent black where it fails.
//
// Properties beyond "no crash": all three agree; a parsed colour has channels in 0..1; and a
// parsed colour written back as "#RRGGBBAA" parses to exactly the same colour (every form the
// parser takes stands for whole steps of 1/255, so nothing may be lost on the way).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "menus/PlayerSkinManager.hpp"
#include "platform/core/HtmlColor.hpp"
#include "services/Constant.hpp"
#include "support/Require.hpp"

namespace {

bool inUnitRange(const engine::Color& c) {
    for (int i = 0; i < 4; ++i) {
        if (!(c[i] >= 0.0f && c[i] <= 1.0f)) return false;
    }
    return true;
}

int toByte(float channel) { return static_cast<int>(std::lround(channel * 255.0f)); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = engine::parseHtmlColor(text);
    const engine::Color expected = parsed.value_or(engine::transparentBlack);
    FUZZ_REQUIRE(quorbel::Constant::getColor(text) == expected, "getColor is the HTML parse or transparent black");
    FUZZ_REQUIRE(quorbel::PlayerSkinManager::getColor(text) == expected, "the shop parses colours like getColor");
    if (!parsed) return 0;
    FUZZ_REQUIRE(inUnitRange(*parsed), "a parsed colour has every channel in 0..1");
    char hex[16];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X%02X", toByte((*parsed)[0]), toByte((*parsed)[1]),
                  toByte((*parsed)[2]), toByte((*parsed)[3]));
    const auto again = engine::parseHtmlColor(hex);
    FUZZ_REQUIRE(again && *again == *parsed, "a parsed colour written as #RRGGBBAA parses back to itself");
    return 0;
}
