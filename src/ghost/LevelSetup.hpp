#pragma once
// Which level a run was played on, exactly: the scene, the clock (the level counter the time
// scale follows), the colour theme and the obstacle set shown. A challenge carries it so that
// the friend plays the very level the run was made on.

#include <cstdint>
#include <vector>

namespace quorbel {

struct LevelSetup {
    /// The level scene's number ("Level<N>").
    int level = 0;
    /// The level as the player counts it (levels played + 1); the level time scale follows it.
    int shownLevel = 1;
    /// The colour theme's index in the theme list.
    int colorIndex = 0;
    /// The obstacle groups shown, by child index; empty shows every group.
    std::vector<int> obstacles;
    /// CRC-32 of the level file's bytes: a build whose level of that number differs (other
    /// obstacles, other kinds) is told apart from one that has it.
    std::uint32_t fingerprint = 0;

    bool operator==(const LevelSetup&) const = default;
};

}  // namespace quorbel
