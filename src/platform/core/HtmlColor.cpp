/*
 * Turns an HTML colour text into a Color. A leading '#' sends the rest to the hex reader; other
 * text is lowercased and looked up in a table whose hex values go through the same reader.
 * Whatever neither path recognises gives nullopt.
 */
#include "platform/core/HtmlColor.hpp"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace engine {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<Color> parseHex(std::string_view digits) {
    const std::size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    std::array<int, 8> v{};
    for (std::size_t i = 0; i < n; ++i) {
        v[i] = hexDigit(digits[i]);
        if (v[i] < 0) return std::nullopt;
    }
    // Three or four digits mean one digit per channel, six or eight mean two. Alpha stays 1 unless
    // a fourth channel is given.
    const bool shortForm = n <= 4;
    const std::size_t channels = shortForm ? n : n / 2;
    std::array<float, 4> c{0, 0, 0, 1};
    for (std::size_t i = 0; i < channels; ++i) {
        // Multiplying by 17 doubles a digit, so F gives 15 * 17 = 255 and 8 gives 136, the same as
        // 88. In the long form A5 gives 10 * 16 + 5 = 165.
        const int value = shortForm ? v[i] * 17 : v[2 * i] * 16 + v[2 * i + 1];
        c[i] = static_cast<float>(value) / 255.0f;
    }
    return Color(c[0], c[1], c[2], c[3]);
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 23> names{{
    {"red", "FF0000"},    {"cyan", "00FFFF"},   {"blue", "0000FF"},    {"darkblue", "0000A0"},
    {"lightblue", "ADD8E6"}, {"purple", "800080"}, {"yellow", "FFFF00"}, {"lime", "00FF00"},
    {"fuchsia", "FF00FF"}, {"white", "FFFFFF"},  {"silver", "C0C0C0"},  {"grey", "808080"},
    {"gray", "808080"},   {"black", "000000"},  {"orange", "FFA500"},  {"brown", "A52A2A"},
    {"maroon", "800000"}, {"green", "008000"},  {"olive", "808000"},   {"navy", "000080"},
    {"teal", "008080"},   {"aqua", "00FFFF"},   {"magenta", "FF00FF"},
}};

}  // namespace

std::optional<Color> parseHtmlColor(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text.front() == '#') return parseHex(text.substr(1));
    // The longest name in the table has nine letters, so this drops no match and avoids copying
    // long text.
    if (text.size() > 16) return std::nullopt;
    std::string lower(text);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const auto& [name, hex] : names) {
        if (lower == name) return parseHex(hex);
    }
    return std::nullopt;
}

}  // namespace engine
