#include "platform/ui/UIText.hpp"

#include <cstdint>

namespace engine {

namespace {

constexpr char32_t replacement = U'\uFFFD';

// Length of the sequence a lead byte announces, 0 for a byte that cannot lead one.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;  // C0 and C1 only lead overlong forms
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;  // above F4 is past U+10FFFF
    return 0;
}

// The smallest code point a sequence of `length` bytes may carry (smaller ones are overlong).
char32_t smallestFor(int length) {
    switch (length) {
        case 2: return 0x80;
        case 3: return 0x800;
        default: return 0x10000;
    }
}

}  // namespace

std::u32string UIText::decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = sequenceLength(lead);
        if (length == 1) {
            out.push_back(lead);
            ++i;
            continue;
        }
        bool ok = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        char32_t cp = length > 0 ? lead & (0x7Fu >> length) : 0;
        for (int k = 1; ok && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            ok = (next & 0xC0u) == 0x80u;
            cp = (cp << 6) | (next & 0x3Fu);
        }
        ok = ok && cp >= smallestFor(length) && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (ok) {
            out.push_back(cp);
            i += static_cast<std::size_t>(length);
        } else {
            // One replacement per bad byte, and resynchronise on the next one: a damaged
            // sequence never swallows the good text after it.
            out.push_back(replacement);
            ++i;
        }
    }
    return out;
}

}  // namespace engine
