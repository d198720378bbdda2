#pragma once
// Which level scenes exist: 0 to totalLevel - 1, and past the last one play cycles through the
// levels from the cap level (40) on. A stored level number outside that (an edited store, an
// older build with more levels) is brought back to the level the progression itself would show.

namespace quorbel {

class LevelRange {
public:
    /// Where the progression wraps to after the last level.
    static constexpr int capLevel = 40;

    /// True when level `number` has a scene.
    static bool exists(int number, int totalLevel) { return number >= 0 && number < totalLevel; }
    /// `number` when it has a scene; below 0 the first level; past the last the level the
    /// cycle from capLevel reaches at that count.
    static int bringIntoRange(int number, int totalLevel);
};

}  // namespace quorbel
