// The stored theme list ("colors") as every screen reads it: the text goes into the store and
// back, is wrapped as {"colors":<text>} and mapped to theme records, the active index picks a
// theme, and each of the theme's colour texts is parsed.
//
// Properties beyond "no crash":
// - the store gives the text back byte for byte;
// - the skin shop reads the same themes as the other screens;
// - an index outside the list never gives a theme, one inside always does;
// - a text that is one JSON value reads exactly as that value placed under "colors" would, so
//   wrapping the text never changes what it says.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "menus/PlayerSkinManager.hpp"
#include "services/Constant.hpp"
#include "services/GamePreferences.hpp"
#include "support/JsonText.hpp"
#include "support/RemoteRig.hpp"
#include "support/Require.hpp"

namespace {

using quorbel::Constant;

bool sameTheme(const Constant::Colors& a, const Constant::Colors& b) {
    return a.background == b.background && a.obstacle == b.obstacle && a.player == b.player &&
           a.playertrails == b.playertrails && a.raodcolor == b.raodcolor && a.textcolor == b.textcolor;
}

bool sameList(const Constant::Response& a, const Constant::Response& b) {
    if (a.colors.size() != b.colors.size()) return false;
    for (std::size_t i = 0; i < a.colors.size(); ++i) {
        if (!sameTheme(a.colors[i], b.colors[i])) return false;
    }
    return true;
}

void checkShopReadsTheSame(std::string_view stored, const Constant::Response& list) {
    const auto shop = quorbel::PlayerSkinManager::readColorList(stored);
    FUZZ_REQUIRE(shop.colors.size() == list.colors.size(), "the shop reads as many themes as the other screens");
    for (std::size_t i = 0; i < list.colors.size(); ++i) {
        const auto& s = shop.colors[i];
        const Constant::Colors same{s.background, s.obstacle, s.player, s.playertrails, s.raodcolor, s.textcolor};
        FUZZ_REQUIRE(sameTheme(same, list.colors[i]), "the shop reads the same themes as the other screens");
    }
}

void checkThemeLookup(const Constant::Response& list) {
    const int count = static_cast<int>(list.colors.size());
    for (int index : {INT_MIN, -1, 0, count - 1, count, count + 1, INT_MAX}) {
        const bool inside = index >= 0 && index < count;
        const Constant::Colors* theme = Constant::themeAt(list, index);
        FUZZ_REQUIRE((theme != nullptr) == inside, "themeAt gives a theme exactly for indexes inside the list");
        if (theme == nullptr) continue;
        for (const std::string* text : {&theme->background, &theme->obstacle, &theme->player, &theme->playertrails,
                                        &theme->raodcolor, &theme->textcolor}) {
            const engine::Color c = Constant::getColor(*text);
            for (int i = 0; i < 4; ++i) FUZZ_REQUIRE(c[i] >= 0.0f && c[i] <= 1.0f, "a theme colour has every channel in 0..1");
        }
    }
}

void checkWrappingKeepsTheValue(std::string_view stored, const Constant::Response& list) {
    nlohmann::json value = quorbel_fuzz::parseJsonText(stored);
    if (value.is_discarded()) return;
    nlohmann::json wrapper = nlohmann::json::object();
    wrapper["colors"] = std::move(value);
    Constant::Response expected;
    if (!Constant::fromJson(wrapper.dump(), expected)) expected = {};
    FUZZ_REQUIRE(sameList(list, expected), "a stored JSON value reads as that value under \"colors\"");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    quorbel::GamePreferences& prefs = quorbel_fuzz::RemoteRig::instance().preferences();
    prefs.set(quorbel::keys::colors, text);
    const std::string stored = prefs.get(quorbel::keys::colors);
    FUZZ_REQUIRE(stored == text, "the store gives the theme list back byte for byte");

    const Constant::Response list = Constant::readColorList(stored);
    checkShopReadsTheSame(stored, list);
    checkThemeLookup(list);
    checkWrappingKeepsTheValue(stored, list);
    return 0;
}
