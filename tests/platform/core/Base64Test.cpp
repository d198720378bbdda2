// Base64 against the RFC 4648 test vectors, every byte value, and text that is not Base64.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Base64.hpp"

namespace {

// Checks engine::base64Encode and engine::base64Decode against fixed texts and against each other.
// The bytes() helper turns a literal into the byte vector that the encoder takes and that the
// decoder gives back inside an optional. Refused text is told from decoded text by the optional
// having no value.
std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64, MatchesTheRfcVectorsBothWays) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(engine::base64Encode(bytes(plain)), encoded) << plain;
        const auto decoded = engine::base64Decode(encoded);
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(*decoded, bytes(plain)) << encoded;
    }
}

TEST(Base64, EveryByteValueRoundTrips) {
    std::vector<std::uint8_t> all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(255 - i));
    // 256, 255 and 254 bytes leave 1, 0 and 2 over when divided by three, so the round trip covers
    // two, no and one padding character.
    for (std::size_t length : {all.size(), all.size() - 1, all.size() - 2}) {
        const std::vector<std::uint8_t> part(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
        const std::string text = engine::base64Encode(part);
        EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        EXPECT_EQ(engine::base64Decode(text), part);
    }
    // Sextets 62, 63, 62, 63 join to 11111011 11111111 10111111, the bytes fb ff bf.
    EXPECT_EQ(engine::base64Decode("+/+/"), (std::vector<std::uint8_t>{0xfb, 0xff, 0xbf}));
}

TEST(Base64, RejectsTextThatIsNotBase64) {
    for (const char* bad : {"Zg=", "Zg", "Zg=a", "Z===", "====", "=Zg=", "Zg==Zg==", "Zm9 v", "Zm9v\n", "Zm-_",
                            "Zm9vYmE*"}) {
        EXPECT_FALSE(engine::base64Decode(bad).has_value()) << '"' << bad << '"';
    }
}

}  // namespace
