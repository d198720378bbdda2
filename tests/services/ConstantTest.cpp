// The colour parser and the mapping of remote JSON records.

#include <gtest/gtest.h>

#include "services/Constant.hpp"

using quorbel::Constant;

namespace {

// Checks how text from outside becomes colours, theme lists and app settings, and what is left
// when it can't be read. Each reader fails in its own way: getColor gives transparent black,
// readColorList gives a list with no themes, and fromJson returns false and keeps the record it
// was given. The colour cases run from a table; the JSON tests mix wrong types, wrong shapes and
// numbers that don't fit.
struct ColorCase {
    const char* text;
    engine::Color expected;
    // GoogleTest finds this friend through the argument's type and labels a case with its text
    // instead of the raw bytes of the struct.
    friend void PrintTo(const ColorCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class GetColor : public ::testing::TestWithParam<ColorCase> {};

TEST_P(GetColor, ParsesOrGivesTransparentBlack) {
    const engine::Color c = Constant::getColor(GetParam().text);
    const engine::Color e = GetParam().expected;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(c[i], e[i], 1e-6) << GetParam().text << " channel " << i;
}

// Two hex digits make a channel: 05, 38 and 6B are 5, 56 and 107 out of 255, and a fourth pair
// such as 80 sets alpha to 128 / 255. Short forms double each digit, so F00 is FF0000. A name
// works without the hash, but bare hex digits don't, and a trailing space spoils an otherwise good
// colour.
INSTANTIATE_TEST_SUITE_P(
    Texts, GetColor,
    ::testing::Values(ColorCase{"#05386B", {5 / 255.0f, 56 / 255.0f, 107 / 255.0f, 1}},
                      ColorCase{"#ffffff", {1, 1, 1, 1}}, ColorCase{"#FF000080", {1, 0, 0, 128 / 255.0f}},
                      ColorCase{"#F00", {1, 0, 0, 1}}, ColorCase{"red", {1, 0, 0, 1}}, ColorCase{"", {0, 0, 0, 0}},
                      ColorCase{"#", {0, 0, 0, 0}}, ColorCase{"#GGGGGG", {0, 0, 0, 0}},
                      ColorCase{"#12345", {0, 0, 0, 0}}, ColorCase{"05386B", {0, 0, 0, 0}},
                      ColorCase{"#05386B ", {0, 0, 0, 0}}));

TEST(ThemeList, MapsByMemberNameIgnoringUnknownAndDefaultingAbsent) {
    const auto list = Constant::readColorList(R"([{"background":"#010203","raodcolor":"#040506","name":"x","n":[1]},{}])");
    ASSERT_EQ(list.colors.size(), 2u);
    EXPECT_EQ(list.colors[0].background, "#010203");
    EXPECT_EQ(list.colors[0].raodcolor, "#040506");
    EXPECT_EQ(list.colors[0].textcolor, "");
    EXPECT_EQ(list.colors[1].background, "");
    // A member the record lacks still goes through getColor without trouble, so callers need no
    // check of their own.
    EXPECT_EQ(Constant::getColor(list.colors[1].player), engine::transparentBlack);
}

TEST(ThemeList, ReadsAListThatStartsWithAByteOrderMark) {
    // The remote client takes such a body as JSON (the parser skips a leading mark) and stores it
    // as received, so the screens must read it too.
    const auto list = Constant::readColorList("\xEF\xBB\xBF[{\"background\":\"#010203\"}]");
    ASSERT_EQ(list.colors.size(), 1u);
    EXPECT_EQ(list.colors[0].background, "#010203");
}

TEST(ThemeList, UnreadableListsGiveNoThemes) {
    // One bad element costs the whole list: there is no partial result with the readable themes.
    for (const char* text : {"", "[", "{}", "5", R"([{"background":1}])", R"([1,2])", "[]} , {\"x\":["}) {
        EXPECT_TRUE(Constant::readColorList(text).colors.empty()) << text;
    }
}

TEST(AppConfig, MapsRowsAndLeavesTheRecordAloneOnFailure) {
    Constant::AppConfigResponse config;
    ASSERT_TRUE(Constant::fromJson(
        R"({"version_code":12,"extra":true,"ad_data":[{"ad_id":1,"ad_type":"i","is_ad_show":true,"counter_start":1,"counter_match":2.0,"counter_end":3}]})",
        config));
    EXPECT_EQ(config.version_code, 12);
    ASSERT_EQ(config.ad_data.size(), 1u);
    EXPECT_EQ(config.ad_data[0].ad_type, "i");
    EXPECT_TRUE(config.ad_data[0].is_ad_show);
    EXPECT_EQ(config.ad_data[0].counter_match, 2);

    // The failures run against a filled record, since an empty one couldn't show that a failed
    // read had cleared it.
    const Constant::AppConfigResponse before = config;
    // Whole numbers may be written as 2.0, as above, but 1.5 is refused, and so is 4294967296,
    // which is 2^32 and would wrap to 0 in 32 bits.
    for (const char* bad : {"", "null", "[]", R"({"version_code":1.5})", R"({"version_code":4294967296})",
                            R"({"ad_data":{}})", R"({"ad_data":[{"is_ad_show":"yes"}]})"}) {
        EXPECT_FALSE(Constant::fromJson(bad, config)) << bad;
        EXPECT_EQ(config.version_code, before.version_code) << bad;
        EXPECT_EQ(config.ad_data.size(), before.ad_data.size()) << bad;
    }
}

TEST(AppConfig, DeepNestingIsRejectedWithoutCrashing) {
    // The brackets balance, so the refusal can't come from a missing one. A parser that recurses
    // without a depth limit would need 100000 nested calls here and could run out of stack.
    const std::string deep = "{\"ad_data\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    Constant::AppConfigResponse config;
    EXPECT_FALSE(Constant::fromJson(deep, config));
}

}  // namespace
