/*
 * Feeds response bodies to the judge function and checks which of three outcomes it reports: a
 * value, a valid null meaning no value, or a failure with an error text. A table covers the small
 * bodies; separate tests cover byte-for-byte preservation of the text and extreme nesting.
 */
#include "platform/remote/JsonBody.hpp"

#include <gtest/gtest.h>

#include <string>

using engine::JsonBody;
using engine::ReadResult;

namespace {

struct BodyCase {
    const char* name;
    std::string body;
    bool failed;
    bool exists;
    // Without a printer gtest dumps the raw bytes, padding and the string's pointer included.
    friend void PrintTo(const BodyCase& c, std::ostream* os) { *os << c.name; }
};

// Kept apart from the plain tests below because gtest does not allow TEST and TEST_P to share a
// suite name.
class JsonBodyCases : public ::testing::TestWithParam<BodyCase> {};

const BodyCase kBodies[] = {
    {"Object", R"({"sky": [0.1, 0.2, 0.3], "name": "dusk"})", false, true},
    {"Number", "42", false, true},
    {"StringNull", R"("null")", false, true},
    {"NullInArray", "[null]", false, true},
    {"False", "false", false, true},
    {"Null", "null", false, false},
    {"NullInWhitespace", " \t\r\n null \n\t ", false, false},
    {"Empty", "", true, false},
    {"OnlyWhitespace", "  \n", true, false},
    {"Truncated", R"({"sky": [0.1, 0.2)", true, false},
    {"TwoValues", "null null", true, false},
    {"UpperCaseNull", "NULL", true, false},
    {"TrailingGarbage", "{} x", true, false},
    {"HtmlErrorPage", "<html><body>502 Bad Gateway</body></html>", true, false},
};

}  // namespace

TEST_P(JsonBodyCases, JudgesTheBody) {
    const BodyCase& c = GetParam();
    const ReadResult result = JsonBody::judge(c.body);
    EXPECT_EQ(result.failed, c.failed);
    EXPECT_EQ(result.exists, c.exists);
    // Both null and failed bodies must leave the text empty, so " \t\r\n null \n\t " gives "" and
    // not the padded null.
    EXPECT_EQ(result.rawJson, c.exists ? c.body : "");
    EXPECT_EQ(result.error.empty(), !c.failed);
}

INSTANTIATE_TEST_SUITE_P(Bodies, JsonBodyCases, ::testing::ValuesIn(kBodies),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(JsonBodyTest, ValueTextIsKeptExactlyAsReceived) {
    // Spacing, key order and number spelling are the server's; nothing may be re-serialised.
    const std::string body = "{ \"b\" : 1.50,\n  \"a\":[ ] }\n";
    // A parse and re-print would typically turn 1.50 into 1.5 and drop the line breaks, so plain
    // string equality is enough to catch it.
    EXPECT_EQ(JsonBody::judge(body).rawJson, body);
}

TEST(JsonBodyTest, DeepNestingIsJudgedWithoutOverflowingTheStack) {
    constexpr std::size_t depth = 500000;  // fits in the default 1 MiB body cap
    const std::string balanced = std::string(depth, '[') + std::string(depth, ']');
    const ReadResult valid = JsonBody::judge(balanced);
    EXPECT_FALSE(valid.failed);
    EXPECT_TRUE(valid.exists);

    // Same 1,000,000 bytes, but every one opens an array, so the nesting is twice as deep and the
    // error only shows at the end of the input.
    const ReadResult unclosed = JsonBody::judge(std::string(2 * depth, '['));
    EXPECT_TRUE(unclosed.failed);
}
