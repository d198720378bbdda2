/*
 * Pins down which URLs the client may use, which file a file: URL names, and which database paths
 * and redirects are allowed. Two tables drive parameterized suites, where an expected value means
 * accepted and std::nullopt means refused, so one equality check covers both outcomes. Shorter
 * tests beside them cover base URLs, scheme detection, redirects and database paths. The functions
 * under test are static and the tests share no state, so they can run in any order; the two suites
 * share only the helper that turns a URL into a test name.
 */
#include "platform/remote/UrlPolicy.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using engine::UrlPolicy;
using engine::UrlScheme;

namespace {

struct UrlCase {
    const char* url;
    std::optional<UrlScheme> scheme;
};

class UrlPolicyCases : public ::testing::TestWithParam<UrlCase> {};

const UrlCase kUrls[] = {
    {"https://example.com/", UrlScheme::Https},
    {"https://db.example.com:8443/quorbel/", UrlScheme::Https},
    {"HTTPS://Example.COM/", UrlScheme::Https},
    {"https://203.0.113.7/", UrlScheme::Https},
    {"http://localhost/", UrlScheme::Http},
    {"http://LocalHost:8080/", UrlScheme::Http},
    {"http://127.0.0.1:9000/db/", UrlScheme::Http},
    {"http://127.200.3.4/", UrlScheme::Http},
    {"http://127.1/", UrlScheme::Http},  // curl reads this as 127.0.0.1, and so do we
    {"http://[::1]:8080/", UrlScheme::Http},
    {"http://[0:0:0:0:0:0:0:1]/", UrlScheme::Http},
    {"file:///var/lib/quorbel/db/", UrlScheme::File},
    {"file://localhost/var/lib/quorbel/db/", UrlScheme::File},
    {"FILE://LocalHost/var/lib/quorbel/db/", UrlScheme::File},
    {"file://127.0.0.1/var/lib/quorbel/db/", UrlScheme::File},
    {"file:/var/lib/quorbel/db/", UrlScheme::File},
    // file:// names a folder of this machine, by an absolute path, and nothing else.
    {"file://127.0.0.2/var/db/", std::nullopt},
    {"file://user@localhost/var/db/", std::nullopt},
    {"file://localhost:80/var/db/", std::nullopt},
    {"file://localhost", std::nullopt},
    {"file://", std::nullopt},
    {"file:db/", std::nullopt},
    {"file:///c:/db/", std::nullopt},
    {"file:///my db/", std::nullopt},
    {"file:///db/\n", std::nullopt},
    // Plain http anywhere but this machine could be read or changed on the way.
    {"http://example.com/", std::nullopt},
    {"http://192.168.1.20/", std::nullopt},
    {"http://128.0.0.1/", std::nullopt},
    {"http://[::2]/", std::nullopt},
    {"http://[::ffff:10.0.0.1]/", std::nullopt},
    // Look-alikes of loopback names that resolve elsewhere.
    {"http://127.0.0.1.example.com/", std::nullopt},
    {"http://localhost.example.com/", std::nullopt},
    {"http://example.com@127.0.0.1.example.com/", std::nullopt},
    {"http://127.0.0.1@example.com/", std::nullopt},
    // Other schemes and non-URLs.
    {"ftp://127.0.0.1/", std::nullopt},
    {"gopher://127.0.0.1/", std::nullopt},
    {"file://fileserver/share/db/", std::nullopt},
    {"javascript:alert(1)", std::nullopt},
    {"127.0.0.1:8080/", std::nullopt},
    {"", std::nullopt},
    {"https://exa mple.com/", std::nullopt},
};

std::string caseName(const std::string& url) {
    std::string name;
    // The cast matters: isalnum is undefined for negative values, and where char is signed the raw
    // bytes \xc3\xa9 in the local path table would be negative.
    for (char c : url) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    // GoogleTest refuses an empty name, and both tables have a row with an empty URL.
    return name.empty() ? "Empty" : name;
}

}  // namespace

TEST_P(UrlPolicyCases, AcceptsOnlyAllowedSchemesAndHosts) {
    EXPECT_EQ(UrlPolicy::check(GetParam().url), GetParam().scheme) << GetParam().url;
}

// The row index keeps names unique, because different URLs can flatten to the same text: "a.b" and
// "a/b" both give "a_b". Adding a row in the middle therefore renames the tests after it.
INSTANTIATE_TEST_SUITE_P(Urls, UrlPolicyCases, ::testing::ValuesIn(kUrls),
                         [](const auto& info) { return std::to_string(info.index) + "_" + caseName(info.param.url); });

TEST(UrlPolicyTest, BaseUrlsMayNotCarryAQueryOrFragment) {
    // A path appended after "?token=x" would land in the query, not the path.
    EXPECT_EQ(UrlPolicy::checkBase("https://example.com/db/"), UrlScheme::Https);
    EXPECT_FALSE(UrlPolicy::checkBase("https://example.com/db/?token=secret").has_value());
    // Text appended after a '#' would become part of the fragment, which is not sent to the
    // server.
    EXPECT_FALSE(UrlPolicy::checkBase("https://example.com/db/#top").has_value());
    // The same URL passes the general check; only its use as a base is refused.
    EXPECT_EQ(UrlPolicy::check("https://example.com/db/?token=secret"), UrlScheme::Https);
}

namespace {

struct LocalPathCase {
    const char* url;
    std::optional<std::string> path;
};

class UrlPolicyLocalPaths : public ::testing::TestWithParam<LocalPathCase> {};

// Encoded dots count as dots: "/a/%2e%2e/b/colors.json" means "/a/../b/colors.json" and comes out
// as "/b/colors.json". Repeated slashes collapse to one, and the query and fragment are dropped.
// The expected paths are raw bytes, so %C3%A9 and the two unescaped bytes give the same result.
const LocalPathCase kLocalPaths[] = {
    {"file:///var/lib/db/colors.json", "/var/lib/db/colors.json"},
    {"file://LOCALHOST/var/db/colors.json", "/var/db/colors.json"},
    {"file:/var/db/colors.json", "/var/db/colors.json"},
    {"file:///a/b/../c/./colors.json", "/a/c/colors.json"},
    {"file:///../../etc/passwd", "/etc/passwd"},  // nothing is above the root
    {"file:///a/%2e%2e/b/colors.json", "/b/colors.json"},
    {"file:///my%20db/%41.json", "/my db/A.json"},
    {"file:///a%zz/x.json", "/a%zz/x.json"},  // not an escape: kept as written
    {"file:///caf%C3%A9/x.json", "/caf\xc3\xa9/x.json"},
    {"file:///caf\xc3\xa9/x.json", "/caf\xc3\xa9/x.json"},
    {"file:///db/colors.json?raw=1#top", "/db/colors.json"},
    {"file:////db//colors.json", "/db/colors.json"},
    {"file:////", "/"},
    // A NUL would cut the path short, a line break would forge a log line.
    {"file:///db%00/colors.json", std::nullopt},
    {"file:///db%0A/colors.json", std::nullopt},
    {"file://fileserver/db/colors.json", std::nullopt},
    {"file:colors.json", std::nullopt},
    {"https://example.com/colors.json", std::nullopt},
    {"", std::nullopt},
};

}  // namespace

TEST_P(UrlPolicyLocalPaths, NameTheFileAsWrittenDecodedWithoutDotSegments) {
    // A refusal has to be std::nullopt; an empty string would not compare equal to it.
    EXPECT_EQ(UrlPolicy::localPath(GetParam().url), GetParam().path) << GetParam().url;
}

// Named like the suite above, so the last row, with its empty URL, runs as "18_Empty".
INSTANTIATE_TEST_SUITE_P(Urls, UrlPolicyLocalPaths, ::testing::ValuesIn(kLocalPaths),
                         [](const auto& info) { return std::to_string(info.index) + "_" + caseName(info.param.url); });

TEST(UrlPolicyTest, TheSchemeIsToldByTheFirstCharactersAlone) {
    EXPECT_EQ(UrlPolicy::schemeOf("HTTPS://exa mple.com/"), UrlScheme::Https);
    EXPECT_EQ(UrlPolicy::schemeOf("http://example.com/"), UrlScheme::Http);
    EXPECT_EQ(UrlPolicy::schemeOf("File:relative"), UrlScheme::File);
    for (const char* url : {"ftp://127.0.0.1/", " https://example.com/", "https//example.com/", "", ":file:///"}) {
        EXPECT_FALSE(UrlPolicy::schemeOf(url).has_value()) << url;
    }
}

TEST(UrlPolicyTest, RedirectsNeverLeaveForTheDiskOrDropToPlainHttp) {
    struct Hop {
        UrlScheme from;
        UrlScheme to;
        bool allowed;
    };
    // A hop may keep its web scheme or move up from http to https, never down. File is refused as
    // a target from every scheme, even from file itself.
    const Hop hops[] = {
        {UrlScheme::Https, UrlScheme::Https, true},  {UrlScheme::Http, UrlScheme::Http, true},
        {UrlScheme::Http, UrlScheme::Https, true},   {UrlScheme::Https, UrlScheme::Http, false},
        {UrlScheme::Https, UrlScheme::File, false},  {UrlScheme::Http, UrlScheme::File, false},
        {UrlScheme::File, UrlScheme::File, false},   {UrlScheme::File, UrlScheme::Https, false},
    };
    for (const Hop& hop : hops) {
        EXPECT_EQ(UrlPolicy::redirectAllowed(hop.from, hop.to), hop.allowed)
            << UrlPolicy::protocolName(hop.from) << " -> " << UrlPolicy::protocolName(hop.to);
    }
}

TEST(UrlPolicyTest, DatabasePathsUseOnlyPlainSegments) {
    // Letters, digits, '_' and '-' make up a segment, and single slashes join segments.
    for (const char* path : {"colors", "app_config", "themes/night-2", "a/b/c", "A9"}) {
        EXPECT_TRUE(UrlPolicy::isDatabasePath(path)) << path;
    }
    // With the dot refused outright, neither ".." nor "colors.json" gets through, and with '%'
    // refused an encoded ".." cannot either.
    for (const char* path : {"", "..", "colors/../app_config", "colors.json", "colors?x=1", "colors#x",
                             "col ors", "%2e%2e/secret", "colors\n", "caf\xc3\xa9", "a\\b"}) {
        EXPECT_FALSE(UrlPolicy::isDatabasePath(path)) << path;
    }
}
