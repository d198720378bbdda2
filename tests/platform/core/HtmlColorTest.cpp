// HTML colour texts: #RGB, #RGBA, #RRGGBB, #RRGGBBAA, colour names, and what is not a colour.

#include <gtest/gtest.h>

#include <optional>

#include "platform/core/HtmlColor.hpp"

namespace {

using engine::Color;

// Runs engine::parseHtmlColor over a table of accepted texts and a list of refused ones. One step
// is a single level of an 8-bit channel, so expected values are written as the hex byte times
// step: 0x80 * step is 128/255, about 0.502.
constexpr float step = 1.0f / 255.0f;

struct ColorCase {
    const char* text;
    Color expected;
};

class HtmlColorTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(HtmlColorTest, Parses) {
    const auto& c = GetParam();
    const std::optional<Color> color = engine::parseHtmlColor(c.text);
    ASSERT_TRUE(color.has_value()) << c.text;
    // The tolerance is far below one step (about 0.0039), so a channel that is off by one level
    // fails.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR((*color)[i], c.expected[i], 1e-6f) << c.text << " channel " << i;
}

// Short forms double each digit, so the 8 in #0f08 becomes 0x88. Without alpha digits the colour
// is opaque, and letter case does not matter.
INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlColorTest,
    ::testing::Values(ColorCase{"#F00", {1, 0, 0, 1}}, ColorCase{"#0f08", {0, 1, 0, 0x88 * step}},
                      ColorCase{"#1A2b3C", {0x1a * step, 0x2b * step, 0x3c * step, 1}},
                      ColorCase{"#FFFFFF00", {1, 1, 1, 0}},
                      ColorCase{"#80808080", {0x80 * step, 0x80 * step, 0x80 * step, 0x80 * step}},
                      ColorCase{"red", {1, 0, 0, 1}}, ColorCase{"White", {1, 1, 1, 1}},
                      ColorCase{"BLACK", {0, 0, 0, 1}}, ColorCase{"orange", {1, 0xa5 * step, 0, 1}},
                      ColorCase{"grey", {0x80 * step, 0x80 * step, 0x80 * step, 1}},
                      ColorCase{"aqua", {0, 1, 1, 1}}, ColorCase{"magenta", {1, 0, 1, 1}}));

TEST(HtmlColor, RejectsWhatIsNotAColour) {
    // The texts #-12 and #0x1 have a valid length, so only a check of each character refuses the
    // sign and the prefix.
    for (const char* bad : {"", "#", "#12", "#12345", "#1234567", "#123456789", "#GGG", "#12 456", "ff0000", "rouge",
                            " red", "red ", "#-12", "#0x1"}) {
        EXPECT_FALSE(engine::parseHtmlColor(bad).has_value()) << '"' << bad << '"';
    }
}

}  // namespace
