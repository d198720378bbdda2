#include "hostile/HostileCase.hpp"

namespace hostile {

namespace {

using Kind = HostileAnswer::Kind;

const std::string marker = kBodyMarker;
const std::string bom = "\xEF\xBB\xBF";

// Valid values, so a row that serves them through a broken channel shows the channel was
// refused rather than the value.
const std::string validThemes =
    R"([{"background":"#0A0B0C","obstacle":"#1A1B1C","player":"#2A2B2C","playertrails":"#FFFFFF","raodcolor":"#3A3B3C","textcolor":"#4A4B4C","note":")" +
    marker + R"("}])";
const std::string validConfig =
    R"({"version_code":12,"note":")" + marker +
    R"(","ad_data":[{"ad_id":0,"ad_type":"banner","is_ad_show":true},{"ad_id":1,"ad_type":"interstitial","is_ad_show":true,"counter_start":1,"counter_match":2,"counter_end":6},{"ad_id":2,"ad_type":"video","is_ad_show":true}]})";
const std::map<std::string, int> validConfigValues = {
    {"versionCode", 12}, {"isBannerShow", 1},  {"isInterstitialShow", 1}, {"isRewardedShow", 1},
    {"counterStart", 1}, {"counterMatch", 2}, {"counterEnd", 6},
};

std::string deepArrays() { return std::string(10000, '[') + std::string(10000, ']'); }

std::string deepObjects() {
    std::string text;
    for (int i = 0; i < 10000; ++i) text += R"({"a":)";
    text += '"' + marker + '"';
    text += std::string(10000, '}');
    return text;
}

HostileAnswer ok(const std::string& body) { return HostileAnswer::ok(body); }

std::vector<HostileCase> makeCases() {
    constexpr std::size_t hundredMiB = std::size_t{100} << 20;
    return {
        {.name = "NotFound",
         .colors = HostileAnswer::fixed(404, "Not Found " + marker),
         .appConfig = HostileAnswer::fixed(404, "Not Found " + marker)},
        {.name = "ServerErrorWithAValidBody",
         .colors = HostileAnswer::fixed(500, validThemes),
         .appConfig = HostileAnswer::fixed(500, validConfig)},
        {.name = "UnavailableWithAValidBody",
         .colors = HostileAnswer::fixed(503, validThemes),
         .appConfig = HostileAnswer::fixed(503, validConfig)},
        {.name = "Null", .colors = ok("null"), .appConfig = ok(" null\n")},
        {.name = "EmptyBody", .colors = ok(""), .appConfig = ok("")},
        {.name = "InvalidJson",
         .colors = ok("<html><body>Service Unavailable " + marker + "</body></html>"),
         .appConfig = ok(R"({"version_code":7,,"note":")" + marker + R"("})")},
        {.name = "HundredMiBDeclared",
         .colors = HostileAnswer::of(Kind::HugeDeclared, hundredMiB),
         .appConfig = HostileAnswer::of(Kind::HugeDeclared, hundredMiB)},
        {.name = "HundredMiBChunked",
         .colors = HostileAnswer::of(Kind::HugeChunked, hundredMiB),
         .appConfig = HostileAnswer::of(Kind::HugeChunked, hundredMiB)},
        {.name = "CutShort",
         .colors = HostileAnswer::truncated(validThemes),
         .appConfig = HostileAnswer::truncated(validConfig)},
        {.name = "ChunkedForEver",
         .colors = HostileAnswer::of(Kind::Endless),
         .appConfig = HostileAnswer::of(Kind::Endless)},
        {.name = "OneByteASecond", .colors = HostileAnswer::of(Kind::Drip), .appConfig = HostileAnswer::of(Kind::Drip)},
        // Any JSON value is a theme list as far as storing goes; readers cope with it later.
        // Not an object, so the mapper can't read it: stored raw only.
        {.name = "TenThousandDeepArrays",
         .colors = ok(deepArrays()),
         .appConfig = ok(deepArrays()),
         .themesAfter = ThemesAfter::Received,
         .configAfter = ConfigAfter::RawOnly},
        // An object without version_code maps to version code 0 and no rows.
        {.name = "TenThousandDeepObjects",
         .colors = ok(deepObjects()),
         .appConfig = ok(deepObjects()),
         .themesAfter = ThemesAfter::Received,
         .configAfter = ConfigAfter::Applied,
         .applied = {{"versionCode", 0}}},
        // JSON must be UTF-8; a body that isn't is not JSON, so the reads fail.
        {.name = "InvalidUtf8InAString",
         .colors = ok("[{\"background\":\"#FFFFFF\",\"textcolor\":\"\xC3\x28 " + marker + "\"}]"),
         .appConfig = ok("{\"version_code\":3,\"ad_data\":[{\"ad_id\":0,\"ad_type\":\"\xFF\xFE " + marker + "\"}]}")},
        // A byte order mark is not part of a JSON text: "null" after one is still no value;
        // a value after one is stored as received (the readers skip the mark).
        {.name = "ByteOrderMarkBeforeNull", .colors = ok(bom + "null"), .appConfig = ok(bom + " null")},
        {.name = "ByteOrderMarkBeforeValues",
         .colors = ok(bom + validThemes),
         .appConfig = ok(bom + validConfig),
         .themesAfter = ThemesAfter::Received,
         .configAfter = ConfigAfter::Applied,
         .applied = validConfigValues},
        // No JSON text holds a raw NUL; one after a value must not pass for the end of the body.
        {.name = "NulAfterAValue",
         .colors = ok(std::string("null\0", 5) + marker),
         .appConfig = ok(validConfig + std::string("\0", 1) + marker)},
        {.name = "ThemesAsNumbersVersionAsText",
         .colors = ok("[1,2,3]"),
         .appConfig = ok(R"({"version_code":"seven","ad_data":[{"ad_id":0,"is_ad_show":true,"ad_type":")" + marker + R"("}]})"),
         .themesAfter = ThemesAfter::Received,
         .configAfter = ConfigAfter::RawOnly},
        {.name = "ColoursAsArraysRowsAsObject",
         .colors = ok(R"([{"background":["#FFFFFF"],"obstacle":[1,2,3],"player":{"r":1},"raodcolor":true,"textcolor":")" + marker + R"("}])"),
         .appConfig = ok(R"({"version_code":4,"ad_data":{"ad_id":1,"is_ad_show":true,"counter_start":8}})"),
         .themesAfter = ThemesAfter::Received,
         .configAfter = ConfigAfter::RawOnly},
        // One bad member spoils the whole text, including the rows before it.
        {.name = "RowMembersOfTheWrongType",
         .colors = ok(R"({"colors":[{"background":"#FFFFFF"}]})"),
         .appConfig = ok(R"({"version_code":5,"ad_data":[{"ad_id":2,"is_ad_show":false},{"ad_id":"1","is_ad_show":"yes","counter_start":2.5}]})"),
         .themesAfter = ThemesAfter::Received,
         .configAfter = ConfigAfter::RawOnly},
        // 2^32 + 7 would read as 7 through a narrowing cast.
        {.name = "VersionCodeOutOfRange",
         .colors = ok(R"("#5CDB95")"),
         .appConfig = ok(R"({"version_code":4294967303,"ad_data":[{"ad_id":0,"is_ad_show":true}]})"),
         .themesAfter = ThemesAfter::Received,
         .configAfter = ConfigAfter::RawOnly},
        {.name = "RedirectLoop",
         .colors = HostileAnswer::of(Kind::RedirectLoop),
         .appConfig = HostileAnswer::of(Kind::RedirectLoop),
         .requests = 2},
        {.name = "SelfSignedCertificate", .colors = ok(validThemes), .appConfig = ok(validConfig), .untrustedHttps = true},
        // The same harness against a sound server: values do arrive and are stored.
        {.name = "SoundServer",
         .colors = ok(validThemes),
         .appConfig = ok(validConfig),
         .themesAfter = ThemesAfter::Received,
         .configAfter = ConfigAfter::Applied,
         .applied = validConfigValues},
    };
}

}  // namespace

const std::vector<HostileCase>& hostileCases() {
    static const std::vector<HostileCase> cases = makeCases();
    return cases;
}

}  // namespace hostile
