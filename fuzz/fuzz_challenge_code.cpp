// Challenge codes and links: what a friend's message, a page's "#c=" or a stored ghost hands
// the game. The first input byte picks what the rest is:
// - even: a code or a link as text, read by ChallengeCode::decode and ChallengeLink::codeOf;
// - odd: raw code bytes, wrapped in a correct version, length and CRC and encoded, so the
//   fuzzer reaches the body's reader past the checksum.
//
// Properties beyond "no crash": a code that reads is re-encoded to the very same text (one
// text per challenge) and reads back as the same challenge; a refused code says why in a line;
// nothing read is larger than the caps allow.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ghost/ChallengeCode.hpp"
#include "ghost/ChallengeLink.hpp"
#include "platform/core/Base64.hpp"
#include "support/Require.hpp"

namespace {

using quorbel::ChallengeCode;

void checkReading(std::string_view code) {
    const ChallengeCode::Reading reading = ChallengeCode::decode(code);
    if (!reading.challenge) {
        FUZZ_REQUIRE(reading.problem != ChallengeCode::Problem::None, "a refused code has a reason");
        FUZZ_REQUIRE(*ChallengeCode::message(reading.problem) != '\0', "a refused code has a line to show");
        return;
    }
    const quorbel::Challenge& c = *reading.challenge;
    FUZZ_REQUIRE(c.run.steps() <= ChallengeCode::maxSteps, "a run is within the step cap");
    FUZZ_REQUIRE(static_cast<int>(c.setup.obstacles.size()) <= ChallengeCode::maxObstacles, "within the group cap");
    FUZZ_REQUIRE(c.run.finished == (c.run.progress == 1000), "a finish is the whole road");
    for (const int at : c.run.continues) FUZZ_REQUIRE(at >= 0 && at <= c.run.steps(), "continues are within the run");
    const std::string again = ChallengeCode::encode(c);
    FUZZ_REQUIRE(again == code, "a code that reads is the one text of its challenge");
    const ChallengeCode::Reading back = ChallengeCode::decode(again);
    FUZZ_REQUIRE(back.challenge && *back.challenge == c, "a code reads back as its challenge");
}

/// `body` signed as version 1 would be: version, length, body, CRC, URL-safe Base64.
std::string signedCode(std::string_view body) {
    std::string bytes(1, static_cast<char>(ChallengeCode::version));
    std::uint32_t length = static_cast<std::uint32_t>(body.size());
    while (length >= 0x80) {
        bytes.push_back(static_cast<char>((length & 0x7f) | 0x80));
        length >>= 7;
    }
    bytes.push_back(static_cast<char>(length));
    bytes += body;
    const std::uint32_t crc = ChallengeCode::crc32(bytes);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((crc >> shift) & 0xff));
    std::string text = engine::base64Encode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    while (!text.empty() && text.back() == '=') text.pop_back();
    for (char& ch : text) ch = ch == '+' ? '-' : ch == '/' ? '_' : ch;
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0) {
        checkReading(rest);
        if (const auto code = quorbel::ChallengeLink::codeOf(rest)) checkReading(*code);
    } else {
        checkReading(signedCode(rest));
    }
    return 0;
}
