#pragma once
// A recorded headless play: the seed of the game and, for each level played, its scene
// number, how many frames the run lasted and the pointer input of every frame, run-length
// encoded. Plain text, so a replay can be read, diffed and cut by hand:
//
//   quorbel-replay 1
//   seed 42
//   level 0 frames 1290
//   input 0 840 12 438
//
// "input" lists alternating released/held run lengths, released first.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "autoplay/InputTimeline.hpp"

namespace quorbel {

/// One level of a replay.
struct ReplayLevel {
    /// Scene number ("Level<number>").
    int level = 0;
    /// Frames the recorded run lasted.
    long frames = 0;
    InputTimeline input;
};

class ReplayFile {
public:
    /// The first line of every replay; a file with another version is refused.
    static constexpr std::string_view header = "quorbel-replay 1";

    /// Seed of the recorded game's random source.
    std::uint64_t seed = 0;
    /// The levels in the order they were played.
    std::vector<ReplayLevel> levels;

    /// The file's text.
    std::string text() const;
    /// Reads replay text; nullopt with `error` (naming the line) when it is not a replay.
    [[nodiscard]] static std::optional<ReplayFile> parse(std::string_view text, std::string& error);
    /// Writes the file; false with `error` when it can't be written.
    [[nodiscard]] bool save(const std::filesystem::path& file, std::string& error) const;
    /// Reads a file; nullopt with `error` naming the file when it can't be read or parsed.
    [[nodiscard]] static std::optional<ReplayFile> load(const std::filesystem::path& file, std::string& error);
};

}  // namespace quorbel
