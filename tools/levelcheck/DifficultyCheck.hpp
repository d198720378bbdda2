#pragma once
// How hard each level is as players meet it in the progression: level P (1 = the first)
// plays the scene, obstacle total and time scale that P levels of play lead to, and each
// player sees a draw of its obstacles of their own. So every level is measured over several
// draws; for each draw the autoplayer's plan, then how many copies of the plan still finish
// when the first touch comes late (up to 1.5 s) and every press and release, the first too,
// is moved by up to ±2 or ±4 frames; the releases the plan needs; and from how many
// first-touch delays (up to 3 s) holding all the way finishes. A level's figures are the
// median draw and the worst.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "Playthrough.hpp"

namespace levelcheck {

/// One obstacle draw of one level.
struct DrawResult {
    bool planned = false;
    long planFrames = 0;
    int releases = 0;
    /// Late, jittered copies that finished, of `samples` each.
    int finishedNear = 0;  ///< ±2 frames
    int finishedFar = 0;   ///< ±4 frames
    int samples = 0;
    /// First-touch delays held through to the finish, of `holdTries`.
    int heldWins = 0;
    int holdTries = 0;
    std::string failure;

    float near() const { return share(finishedNear); }
    float far() const { return share(finishedFar); }

private:
    float share(int n) const { return samples > 0 ? static_cast<float>(n) / static_cast<float>(samples) : 0.0f; }
};

struct DifficultyRow {
    Stage stage;
    std::vector<DrawResult> draws;

    bool planned() const;
    /// The first failure of a draw, "" when every draw was planned.
    std::string failure() const;
    float medianNear() const;
    float worstNear() const;
    float medianFar() const;
    float worstFar() const;
    int medianReleases() const;
    int fewestReleases() const;
    long medianFrames() const;
    /// Draws some held run finishes, and held runs that finish of all tried.
    int drawsHeld() const;
    int heldWins() const;
    int holdTries() const;
};

class DifficultyCheck {
public:
    DifficultyCheck(std::filesystem::path assetsDir, int samples, int draws)
        : assets_(std::move(assetsDir)), samples_(samples), draws_(draws) {}

    DifficultyRow measure(int player);

    /// One row per level, then the means and worsts of each ten levels.
    static void printTable(std::ostream& out, const std::vector<DifficultyRow>& rows);
    /// Median and worst ±2 tolerance and median ±4 against level, held-through levels marked.
    static void writePlot(std::ostream& out, const std::vector<DifficultyRow>& rows);
    /// One line per draw, which `parse` reads back (rows cross from worker processes this way).
    static std::vector<std::string> serialize(const DifficultyRow& row);
    /// Adds the draw of `line` to its level's row in `rows` (rows kept by level).
    static bool parse(const std::string& line, std::vector<DifficultyRow>& rows);

private:
    DrawResult measureDraw(const Stage& stage, std::uint64_t seed, std::vector<int>& set, float& timeScale);

    std::filesystem::path assets_;
    int samples_;
    int draws_;
};

}  // namespace levelcheck
