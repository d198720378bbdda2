#pragma once
// How hard each level is as the player meets it in the progression: level P (1 = the first)
// plays the scene, obstacle total and time scale that P levels of play lead to. For each, the
// autoplayer's plan, then how many jittered copies of the plan (every press and release moved
// by up to ±2 or ±4 frames) still finish, the releases the plan needs, and whether holding all
// the way finishes (over five obstacle draws). A tolerant level forgives sloppy timing; a
// level held through is no puzzle at all.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "autoplay/Autoplayer.hpp"

namespace levelcheck {

/// Where the progression puts the player at level P.
struct Stage {
    int player = 1;          ///< level number the player sees
    int scene = 0;           ///< the level scene played
    int obstacleTotal = 9;   ///< obstacle groups shown
    float timeScale = 1.0f;  ///< game clock speed
    /// The stage of player level `player` under the progression rules (45 scenes, the cap at
    /// 40, one more obstacle each time play wraps, a faster clock past level 50).
    static Stage of(int player, int scenes);
};

struct DifficultyRow {
    Stage stage;
    bool planned = false;
    long planFrames = 0;
    int releases = 0;
    /// Jittered copies that finished, of `samples` each.
    int finishedNear = 0;  ///< ±2 frames
    int finishedFar = 0;   ///< ±4 frames
    int samples = 0;
    /// Obstacle draws held through to the finish, of `holdDraws`.
    int heldThrough = 0;
    int holdDraws = 0;
    std::string failure;

    float near() const { return samples > 0 ? static_cast<float>(finishedNear) / static_cast<float>(samples) : 0.0f; }
    float far() const { return samples > 0 ? static_cast<float>(finishedFar) / static_cast<float>(samples) : 0.0f; }
};

class DifficultyCheck {
public:
    DifficultyCheck(std::filesystem::path assetsDir, int samples) : assets_(std::move(assetsDir)), samples_(samples) {}

    DifficultyRow measure(int player);

    static void printTable(std::ostream& out, const std::vector<DifficultyRow>& rows);
    /// Tolerance (±2 and ±4 shares) against level, with the levels held through marked.
    static void writePlot(std::ostream& out, const std::vector<DifficultyRow>& rows);
    static std::string serialize(const DifficultyRow& row);
    static bool parse(const std::string& line, DifficultyRow& row);

private:
    quorbel::AutoplayResult plan(DifficultyRow& row, std::vector<int>& set);

    std::filesystem::path assets_;
    int samples_;
};

}  // namespace levelcheck
