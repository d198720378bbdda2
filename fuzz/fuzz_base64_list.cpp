// The stored obstacle set ("obstecleNumber"): Base64 text of tag byte 1 followed by 4 bytes per
// obstacle index, least significant first. The first input byte picks what the rest is:
// - even: the stored text itself, read back through GamePreferences::get(keys::obstecleNumber) from a
//   real store, as a level does when it is retried;
// - odd: a list of indexes (4 bytes each), stored with setObstecleNumber and read back.
//
// Properties beyond "no crash": decoding undoes encoding; a text that decodes to a well-formed
// block reads as exactly its integers, anything else as the empty list with an error logged,
// and reading never rewrites the stored text; a stored list reads back as itself.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Base64.hpp"
#include "platform/core/Log.hpp"
#include "platform/store/PreferencesStore.hpp"
#include "services/Constant.hpp"
#include "services/GamePreferences.hpp"
#include "services/PreferenceKeys.hpp"
#include "support/RemoteRig.hpp"
#include "support/Require.hpp"

namespace {

using quorbel::Constant;

std::vector<int> littleEndianInts(const std::uint8_t* bytes, std::size_t count) {
    std::vector<int> out;
    for (std::size_t i = 0; i + 4 <= count; i += 4) {
        const std::uint32_t v = std::uint32_t{bytes[i]} | std::uint32_t{bytes[i + 1]} << 8 |
                                std::uint32_t{bytes[i + 2]} << 16 | std::uint32_t{bytes[i + 3]} << 24;
        out.push_back(static_cast<int>(v));
    }
    return out;
}

void checkCodec(std::string_view text) {
    const auto decoded = engine::base64Decode(text);
    if (!decoded) return;
    const std::string encoded = engine::base64Encode(*decoded);
    FUZZ_REQUIRE(encoded.size() == text.size(), "valid Base64 re-encodes to text of the same length");
    const auto again = engine::base64Decode(encoded);
    FUZZ_REQUIRE(again && *again == *decoded, "decoding undoes encoding");
}

void checkStoredText(quorbel_fuzz::RemoteRig& rig, std::string_view text) {
    FUZZ_REQUIRE(rig.store().setString(quorbel::keys::obstecleNumber.name, text), "the store takes the obstacle set");
    rig.log().clear();
    const std::vector<int> read = rig.preferences().get(quorbel::keys::obstecleNumber);
    const auto bytes = engine::base64Decode(text);
    const bool wellFormed = bytes && !bytes->empty() && (*bytes)[0] == 1 && (bytes->size() - 1) % 4 == 0;
    if (wellFormed) {
        FUZZ_REQUIRE(read == littleEndianInts(bytes->data() + 1, bytes->size() - 1),
                     "a well-formed stored set reads as its integers");
        FUZZ_REQUIRE(rig.log().linesOf(engine::LogLevel::Error).empty(), "a well-formed set logs no error");
    } else {
        FUZZ_REQUIRE(read.empty(), "an unreadable stored set reads as the empty list");
        FUZZ_REQUIRE(!rig.log().linesOf(engine::LogLevel::Error).empty(), "an unreadable stored set logs an error");
    }
    FUZZ_REQUIRE(rig.store().getString(quorbel::keys::obstecleNumber.name, "") == text, "reading never rewrites the set");
}

void checkStoredList(quorbel_fuzz::RemoteRig& rig, const std::vector<int>& list) {
    rig.preferences().set(quorbel::keys::obstecleNumber, list);
    const std::string text = rig.store().getString(quorbel::keys::obstecleNumber.name, "");
    const auto bytes = engine::base64Decode(text);
    FUZZ_REQUIRE(bytes && bytes->size() == 1 + 4 * list.size() && (*bytes)[0] == 1,
                 "a stored set is Base64 of the tag and 4 bytes per index");
    FUZZ_REQUIRE(rig.preferences().get(quorbel::keys::obstecleNumber) == list, "a stored set reads back as itself");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    quorbel_fuzz::RemoteRig& rig = quorbel_fuzz::RemoteRig::instance();
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0) {
        checkCodec(rest);
        checkStoredText(rig, rest);
    } else {
        checkStoredList(rig, littleEndianInts(data + 1, size - 1));
    }
    return 0;
}
