/*
 * Converts between bytes and Base64 text, three bytes to four characters at a time through a
 * 24-bit word. Decoding uses a reverse table built at compile time from the encoder's own
 * alphabet, so the two cannot drift apart. Empty input gives an empty result in both directions.
 */
#include "platform/core/Base64.hpp"

#include <array>

namespace engine {

namespace {

constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int, 256> decodeTable() {
    std::array<int, 256> table{};
    // -1 marks characters outside the alphabet, '=' included, so misplaced padding fails the same
    // test as a bad character.
    for (int& v : table) v = -1;
    for (std::size_t i = 0; i < alphabet.size(); ++i) table[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
    return table;
}

constexpr auto table = decodeTable();

}  // namespace

std::string base64Encode(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // Missing bytes count as zero bits: the single byte 0x4D gives indexes 19 and 16, then
        // padding, so "TQ==".
        const std::uint32_t b = (std::uint32_t{bytes[i]} << 16) | (left > 1 ? std::uint32_t{bytes[i + 1]} << 8 : 0u) |
                                (left > 2 ? std::uint32_t{bytes[i + 2]} : 0u);
        out += alphabet[(b >> 18) & 63];
        out += alphabet[(b >> 12) & 63];
        out += left > 1 ? alphabet[(b >> 6) & 63] : '=';
        out += left > 2 ? alphabet[b & 63] : '=';
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + static_cast<std::size_t>(k)];
            // Padding is accepted only in the last two places of the final group; "A===" fails at
            // its second character.
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++padding;
                continue;
            }
            if (padding > 0) return std::nullopt;  // data after '='
            v[k] = table[static_cast<unsigned char>(c)];
            if (v[k] < 0) return std::nullopt;
        }
        const std::uint32_t b = (static_cast<std::uint32_t>(v[0]) << 18) | (static_cast<std::uint32_t>(v[1]) << 12) |
                                (static_cast<std::uint32_t>(v[2]) << 6) | static_cast<std::uint32_t>(v[3]);
        // Each '=' drops one byte, so "TQ==" gives back only 0x4D.
        out.push_back(static_cast<std::uint8_t>(b >> 16));
        if (padding < 2) out.push_back(static_cast<std::uint8_t>(b >> 8));
        if (padding < 1) out.push_back(static_cast<std::uint8_t>(b));
    }
    return out;
}

}  // namespace engine
