#pragma once
// A level played outside the progression: the day's daily level, or a friend's challenge. The
// level scene plays its setup (scene, clock, theme, obstacles) instead of the stored ones and
// races its rival; a challenge changes nothing stored, a daily keeps its own best, streak and
// prize (DailyLevel).

#include <cstdint>
#include <optional>

#include "ghost/GhostRun.hpp"
#include "ghost/LevelSetup.hpp"

namespace quorbel {

struct SpecialLevel {
    enum class Kind { Daily, Challenge };

    Kind kind = Kind::Challenge;
    LevelSetup setup;
    /// The run raced: the friend's, or the player's best of the day so far.
    std::optional<GhostRun> rival;
    /// The daily's date, yyyymmdd (0 for a challenge).
    int date = 0;
    /// How many obstacle groups a daily draws, and the seed it draws them with, when the setup
    /// names none: the same date shows the same groups on every device.
    int obstacleCount = 9;
    std::uint64_t drawSeed = 0;
};

}  // namespace quorbel
