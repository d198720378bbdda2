#pragma once
// A run and the level it was played on as a short text that fits in a link: the challenge a
// player sends a friend, and the form a ghost is kept in the store. Versioned, with its own
// length and a CRC-32, in URL-safe Base64 without padding (RFC 4648 section 5), so a link cut
// short, mistyped or made by another version is told apart from a good one and refused with
// one clear line; nothing in a code can make the reader allocate more than its cap allows.
//
// Bytes: version 1; the length of what follows up to the CRC; then varints (LEB128) of the
// level, the shown level, the theme, the obstacle count and indexes; the level file's CRC-32
// (4 bytes, least significant first); a flags byte (1: finished); varints of the progress, the
// step count, the number of hold runs and each run's length (released first, then held, in
// turn), the number of continues and each one's distance in steps from the one before; last
// the CRC-32 of every byte before it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ghost/GhostRun.hpp"
#include "ghost/LevelSetup.hpp"

namespace quorbel {

struct Challenge {
    LevelSetup setup;
    GhostRun run;

    bool operator==(const Challenge&) const = default;
};

class ChallengeCode {
public:
    static constexpr std::uint8_t version = 1;
    /// The longest code read; a longer one is refused before it is decoded.
    static constexpr std::size_t maxChars = 1024;
    /// The longest run a code carries: ten minutes of steps.
    static constexpr int maxSteps = 36'000;
    /// More obstacle groups than any level has.
    static constexpr int maxObstacles = 256;

    enum class Problem { None, Oversized, NotACode, Truncated, WrongVersion, BadChecksum, Malformed };

    struct Reading {
        std::optional<Challenge> challenge;
        Problem problem = Problem::None;
    };

    /// The code of `challenge`. A very long run makes a code longer than maxChars, which
    /// decode() refuses: whoever keeps or sends a code checks its length first.
    static std::string encode(const Challenge& challenge);
    /// The challenge `code` carries, or the problem that refuses it.
    static Reading decode(std::string_view code);
    /// What a player is told of a refused code, in one sentence.
    static const char* message(Problem problem);

    /// CRC-32 (IEEE 802.3, the one of zlib and PNG) of `bytes`.
    static std::uint32_t crc32(std::string_view bytes);
};

}  // namespace quorbel
