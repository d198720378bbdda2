// Text decoding for the glyph atlas: well-formed UTF-8 gives its code points, and every
// byte of a malformed sequence becomes one U+FFFD without eating the text after it.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/ui/UIText.hpp"

namespace {

// The input bytes and the code points wanted, one char32_t for each, so a four-byte sequence
// counts as one element.
struct DecodeCase {
    std::string what;
    std::string utf8;
    std::u32string want;
    friend void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.what; }
};

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, GivesCodePoints) { EXPECT_EQ(engine::UIText::decode(GetParam().utf8), GetParam().want); }

// The malformed rows sit on the limits of UTF-8. C0 AF and E0 80 AF would both decode to "/"
// (U+002F) if overlong forms were let through, ED A0 80 would be the surrogate U+D800, and F4 90
// 80 80 would be U+110000, one past the highest code point. In "strayContinuation" the literal is
// split because "b" is a hex digit and would otherwise join the \x80 escape.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecodeTest,
    ::testing::Values(DecodeCase{"ascii", "37% Complete", U"37% Complete"},
                      DecodeCase{"twoThreeFourBytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600"},
                      DecodeCase{"empty", "", U""},
                      DecodeCase{"strayContinuation", "a\x80" "b", U"a\uFFFDb"},
                      DecodeCase{"cutShortAtEnd", "x\xE2\x82", U"x\uFFFD\uFFFD"},
                      DecodeCase{"cutShortBeforeText", "\xE2\x82" "ok", U"\uFFFD\uFFFDok"},
                      DecodeCase{"overlongSlash", "\xC0\xAF", U"\uFFFD\uFFFD"},
                      DecodeCase{"overlongThreeBytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
                      DecodeCase{"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
                      DecodeCase{"pastUnicode", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
                      DecodeCase{"highestCodePoint", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"}),
    [](const auto& info) { return info.param.what; });

}  // namespace
