#pragma once
// The plays both checks are made of: a fresh game on a store of its own, the progress stored
// as a player would have it at some level, and one scripted run of the level in it. A run
// counts frames from the level's first frame; "held from frame D" means released for D frames
// and then held to the end, the way a player who waits before the first touch and then never
// lets go plays.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace quorbel {
class GameSession;
class InputTimeline;
}  // namespace quorbel

namespace levelcheck {

/// Where the progression puts the player at level P.
struct Stage {
    int player = 1;          ///< level number the player sees
    int scene = 0;           ///< the level scene played
    int obstacleTotal = 9;   ///< obstacle groups shown
    float timeScale = 1.0f;  ///< game clock speed
    /// The stage of player level `player` under the progression rules (the scenes in order,
    /// then the cycle from the cap level 40 to the last scene with one more obstacle each
    /// time round). The clock follows from the level count when the scene loads.
    static Stage of(int player, int scenes);
};

/// First-touch delays (frames) a held run is tried from when measuring: at once, a moment
/// late, and up to three seconds late.
inline constexpr long holdDelays[] = {0, 3, 6, 9, 18, 30, 45, 60, 90, 120, 180};
/// The delays the level check holds every level through from, in CI: obstacles wait for the
/// first press, so only the body's settling on the road differs between delays, and these span
/// it (still falling, just landed, long settled, three seconds on).
inline constexpr long checkedHoldDelays[] = {0, 9, 60, 180};

/// A fresh game on its own store in `dataDir`, started (nullptr with `error` set when it can't).
std::unique_ptr<quorbel::GameSession> openGame(const std::filesystem::path& dataDir, const std::filesystem::path& assetsDir,
                                               std::uint64_t seed, std::string& error);
/// Stores an obstacle total and set as a game that had them would.
void storeObstacles(int total, const std::vector<int>& set);
/// Puts the stored progress where the player stands at `stage` (no set drawn yet).
void storeStage(const Stage& stage);

/// Whether `timeline` finishes `stage` in a fresh game of `seed` showing `set` (empty: the
/// game draws a set, as a first play does), within `frames` frames.
bool finishes(const std::filesystem::path& assets, const Stage& stage, const std::vector<int>& set,
              const quorbel::InputTimeline& timeline, long frames, std::uint64_t seed);
/// Released for `delay` frames, then held for `frames` more.
quorbel::InputTimeline heldFrom(long delay, long frames);
/// How many of `delays` finish `stage` held through (see finishes()).
int heldThroughWins(const std::filesystem::path& assets, const Stage& stage, const std::vector<int>& set,
                    long frames, std::uint64_t seed, std::span<const long> delays = holdDelays);

}  // namespace levelcheck
