/*
 * Packs a level setup and a ghost run into URL-safe text and reads it back. encode builds the
 * body, puts the version and body length before it and a CRC behind it, then turns the bytes into
 * base64. decode checks the length and the CRC before it parses the body, then encodes the result
 * again and compares the texts. The writing and reading sides must keep the same fields in the
 * same order, so a change to one needs its match in the other.
 */
#include "ghost/ChallengeCode.hpp"

#include <array>

#include "platform/core/Base64.hpp"

namespace quorbel {

namespace {

// Bit 0 of the flags byte; readBody refuses a code with another bit set.
constexpr std::uint8_t finishedFlag = 1;
// The smallest code: version, length, nine one-byte fields and the fingerprint, the CRC.
constexpr std::size_t smallestBytes = 2 + 13 + 4;

// Seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC 0x02.
// Zero still takes one byte.
void putVarint(std::string& out, std::uint32_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

// Always four bytes, lowest first, whatever the byte order of the machine.
void putWord(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xff));
}

/// Reads the body of a code front to back; any read past its end or out of range fails the
/// whole reading.
class Reader {
public:
    // Keeps a view and not a copy, so the bytes must outlive the reader.
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return at_ == bytes_.size(); }

    std::uint32_t varint() {
        std::uint32_t value = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            if (at_ >= bytes_.size()) return fail();
            const auto byte = static_cast<std::uint8_t>(bytes_[at_++]);
            // The fifth byte supplies bits 28 to 31, so only its low four bits may be set. That
            // also rules out a continuation bit, and so a sixth byte.
            if (shift == 28 && byte > 0x0f) return fail();  // past 32 bits
            value |= static_cast<std::uint32_t>(byte & 0x7f) << shift;
            if ((byte & 0x80) == 0) return value;
        }
        return fail();
    }

    /// A varint from 0 to `most`.
    int number(std::uint32_t most) {
        // A value above `most` comes back as 0, so callers may use the result as a count before
        // they test ok(). `most` must fit an int for the cast to keep the value.
        const std::uint32_t v = varint();
        if (v > most) return static_cast<int>(fail());
        return static_cast<int>(v);
    }

    std::uint32_t word() {
        if (bytes_.size() - at_ < 4) return fail();
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes_[at_++])) << (8 * i);
        return v;
    }

    std::uint8_t byte() {
        if (at_ >= bytes_.size()) return static_cast<std::uint8_t>(fail());
        return static_cast<std::uint8_t>(bytes_[at_++]);
    }

private:
    // Failure sticks: with at_ at the end, later reads fail too and return 0, so a caller can read
    // several fields and test ok() once. atEnd() is true after a failure and means nothing without
    // ok().
    std::uint32_t fail() {
        ok_ = false;
        at_ = bytes_.size();
        return 0;
    }
    std::string_view bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// The '=' padding can go because fromUrlBase64 works it out again from the length.
std::string toUrlBase64(const std::string& bytes) {
    std::string text = engine::base64Encode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    while (!text.empty() && text.back() == '=') text.pop_back();
    for (char& c : text) {
        if (c == '+') c = '-';
        if (c == '/') c = '_';
    }
    return text;
}

std::optional<std::string> fromUrlBase64(std::string_view code) {
    std::string text;
    // Room for two padding signs is enough, as a remainder of one is cut off instead: 10
    // characters gain two, 11 gain one and 9 lose one.
    text.reserve(code.size() + 2);
    for (const char c : code) {
        // The standard alphabet's two signs are refused: a code is only ever written URL-safe.
        if (c == '+' || c == '/' || c == '=') return std::nullopt;
        text.push_back(c == '-' ? '+' : c == '_' ? '/' : c);
    }
    // One character past a whole group is less than a byte: a code cut there reads as the
    // bytes before it (and so as cut short).
    if (text.size() % 4 == 1) text.pop_back();
    while (text.size() % 4 != 0) text.push_back('=');
    const auto bytes = engine::base64Decode(text);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// Writes the number of runs, then their lengths, alternating from released. A run that starts held
// gets a first length of 0: held, held, released is written as 3, 0, 2, 1.
void putHolds(std::string& out, const std::vector<bool>& held) {
    std::vector<std::uint32_t> runs;
    bool state = false;
    std::uint32_t length = 0;
    for (const bool h : held) {
        if (h != state) {
            runs.push_back(length);
            state = h;
            length = 0;
        }
        ++length;
    }
    if (length > 0) runs.push_back(length);
    putVarint(out, static_cast<std::uint32_t>(runs.size()));
    for (const std::uint32_t r : runs) putVarint(out, r);
}

bool readHolds(Reader& in, int steps, std::vector<bool>& held) {
    // One more than the steps, because the leading zero run can come on top of one run per step.
    const int runs = in.number(static_cast<std::uint32_t>(steps) + 1);
    held.reserve(static_cast<std::size_t>(steps));
    bool state = false;
    for (int i = 0; i < runs && in.ok(); ++i) {
        const int length = in.number(static_cast<std::uint32_t>(steps));
        // Checked before the insert, so a code cannot grow the vector past `steps`.
        if (static_cast<int>(held.size()) + length > steps) return false;
        held.insert(held.end(), static_cast<std::size_t>(length), state);
        state = !state;
    }
    return in.ok() && static_cast<int>(held.size()) == steps;
}

// Positions are stored as the gaps between them: 5, 0, 7 reads as 5, 5, 12. Testing the sum after
// each gap keeps it from overflowing.
bool readContinues(Reader& in, int steps, std::vector<int>& continues) {
    const int count = in.number(static_cast<std::uint32_t>(steps));
    int at = 0;
    for (int i = 0; i < count && in.ok(); ++i) {
        at += in.number(static_cast<std::uint32_t>(steps));
        if (at > steps) return false;
        continues.push_back(at);
    }
    return in.ok();
}

bool readBody(Reader& in, Challenge& c) {
    LevelSetup& s = c.setup;
    s.level = in.number(999'999);
    s.shownLevel = in.number(0x7fffffff);
    s.colorIndex = in.number(0xffff);
    const int obstacles = in.number(ChallengeCode::maxObstacles);
    for (int i = 0; i < obstacles && in.ok(); ++i) s.obstacles.push_back(in.number(ChallengeCode::maxObstacles - 1));
    s.fingerprint = in.word();
    const std::uint8_t flags = in.byte();
    GhostRun& run = c.run;
    run.finished = (flags & finishedFlag) != 0;
    run.progress = in.number(1000);
    const int steps = in.number(ChallengeCode::maxSteps);
    // Tests all the reads above at once, before the steps are used to size the hold list.
    if (!in.ok() || (flags & ~finishedFlag) != 0 || s.shownLevel < 1) return false;
    // The finished flag and a progress of 1000 must come together; either one alone is refused.
    if (run.finished != (run.progress == 1000)) return false;
    // The order is that of the bytes: holds, then continues, and then nothing may be left over.
    return readHolds(in, steps, run.held) && readContinues(in, steps, run.continues) && in.atEnd();
}

}  // namespace

// Table-driven CRC-32 with the reflected polynomial 0xedb88320. The table is built on the first
// call and shared by later ones.
std::uint32_t ChallengeCode::crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xffffffffu;
    for (const char b : bytes) crc = table[(crc ^ static_cast<std::uint8_t>(b)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

std::string ChallengeCode::encode(const Challenge& challenge) {
    const LevelSetup& s = challenge.setup;
    const GhostRun& run = challenge.run;
    std::string body;
    putVarint(body, static_cast<std::uint32_t>(s.level));
    putVarint(body, static_cast<std::uint32_t>(s.shownLevel));
    putVarint(body, static_cast<std::uint32_t>(s.colorIndex));
    putVarint(body, static_cast<std::uint32_t>(s.obstacles.size()));
    for (const int index : s.obstacles) putVarint(body, static_cast<std::uint32_t>(index));
    putWord(body, s.fingerprint);
    body.push_back(static_cast<char>(run.finished ? finishedFlag : 0));
    putVarint(body, static_cast<std::uint32_t>(run.progress));
    putVarint(body, static_cast<std::uint32_t>(run.steps()));
    putHolds(body, run.held);
    putVarint(body, static_cast<std::uint32_t>(run.continues.size()));
    // The continues must be in ascending order: a step backwards would wrap to a huge unsigned
    // gap, which readContinues refuses.
    int last = 0;
    for (const int at : run.continues) {
        putVarint(body, static_cast<std::uint32_t>(at - last));
        last = at;
    }
    std::string bytes(1, static_cast<char>(version));
    putVarint(bytes, static_cast<std::uint32_t>(body.size()));
    bytes += body;
    // The checksum is computed before putWord appends to `bytes`, so it covers the version, the
    // length and the body but not itself.
    putWord(bytes, crc32(bytes));
    return toUrlBase64(bytes);
}

ChallengeCode::Reading ChallengeCode::decode(std::string_view code) {
    if (code.size() > maxChars) return {std::nullopt, Problem::Oversized};
    const std::optional<std::string> bytes = fromUrlBase64(code);
    if (!bytes) return {std::nullopt, Problem::NotACode};
    if (bytes->empty()) return {std::nullopt, Problem::Truncated};
    if (static_cast<std::uint8_t>((*bytes)[0]) != version) return {std::nullopt, Problem::WrongVersion};
    // The length of the body, just after the version: a code cut short is told from a
    // damaged one before its CRC is read.
    const std::string_view all(*bytes);
    // Walks to the last byte of the length. For a body of 300 bytes the length fills bytes 1 and
    // 2, so start stops at 2, the reader gets those two bytes, and the step below moves start to
    // the body at 3.
    std::size_t start = 1;
    while (start < all.size() && start < 6 && (static_cast<std::uint8_t>(all[start]) & 0x80) != 0) ++start;
    Reader head(all.substr(1, start));
    const std::uint32_t length = head.varint();
    ++start;
    // head.ok() has to be tested first: it shows that the length's last byte exists, so start is
    // within the bytes and the subtraction cannot wrap.
    if (!head.ok() || all.size() < smallestBytes || all.size() - start < std::size_t{length} + 4) {
        return {std::nullopt, Problem::Truncated};
    }
    if (all.size() - start > std::size_t{length} + 4) return {std::nullopt, Problem::Malformed};
    const std::string_view signedPart = all.substr(0, start + length);
    Reader crc(all.substr(start + length));
    if (crc.word() != crc32(signedPart)) return {std::nullopt, Problem::BadChecksum};
    Challenge c;
    Reader body(all.substr(start, length));
    // A matching CRC only shows that the bytes arrived as written; the ranges of the fields are
    // checked here.
    if (!readBody(body, c)) return {std::nullopt, Problem::Malformed};
    // One text per challenge: a code written any other way (a number in more bytes than it
    // needs, an empty hold run, a stray character) was not made by the game.
    if (encode(c) != code) return {std::nullopt, Problem::Malformed};
    return {std::move(c), Problem::None};
}

// Without a default case, a compiler that warns about unhandled enumerators can point to a Problem
// that has no text here.
const char* ChallengeCode::message(Problem problem) {
    switch (problem) {
        case Problem::None: return "";
        case Problem::Oversized: return "This challenge link is too long to be a Quorbel challenge.";
        case Problem::NotACode: return "This is not a Quorbel challenge link.";
        case Problem::Truncated: return "This challenge link is cut short: ask your friend to send it again.";
        case Problem::WrongVersion: return "This challenge link is from another version of Quorbel.";
        case Problem::BadChecksum: return "This challenge link is damaged: ask your friend to send it again.";
        case Problem::Malformed: return "This challenge link is not one Quorbel can play.";
    }
    return "";
}

}  // namespace quorbel
