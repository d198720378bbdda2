#pragma once
// Proves shipped levels beatable without a continue, and not beaten by waiting and holding.
// For each level, three obstacle sets as three seeds draw them at the default obstacle total,
// on the clock of the level's first play, and every obstacle shown at once, on the fastest
// clock from the cap level on (which the cycle reaches): the autoplayer finds a timeline in a
// game of its own, and
// the timeline is then played in a fresh game, through the same frame loop as
// `quorbel --level N`, which must report the finish. Each set is also held through from every
// first-touch delay of `checkedHoldDelays`: from the third level on none may finish, and the
// first level must finish from every one of them (it cannot be lost by holding).

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "autoplay/Autoplayer.hpp"

namespace quorbel {
class GameSession;
}  // namespace quorbel

namespace levelcheck {

struct CheckOptions {
    /// The game's content folder.
    std::filesystem::path assetsDir;
    /// Seeds whose draws give the obstacle sets checked at the default total.
    std::vector<std::uint64_t> seeds{1, 2, 3};
    /// The default obstacle total.
    int obstacleTotal = 9;
};

/// How one level went with one obstacle set.
struct CaseResult {
    /// Scene number.
    int level = 0;
    /// "seed N" or "all".
    std::string name;
    /// Road length in units.
    float road = 0.0f;
    /// Obstacle groups shown, of the groups the level has.
    int shown = 0;
    int groups = 0;
    /// Whether the replay in a fresh game finished.
    bool beaten = false;
    /// Game seconds from the start to the finish in the replay.
    float seconds = 0.0f;
    /// What finding the timeline took.
    quorbel::AutoplayEffort effort;
    /// First-touch delays held through to the finish, of `holdTries`.
    int heldWins = 0;
    int holdTries = 0;
    /// Why the level was not beaten, or broke the holding rule.
    std::string failure;
};

class LevelCheck {
public:
    /// A check of the levels in `options.assetsDir`.
    explicit LevelCheck(CheckOptions options);

    /// Every case of level `level`.
    std::vector<CaseResult> check(int level);

    /// What is wrong with level `level` finishing `wins` of `tries` held runs ("" when nothing):
    /// the first level must finish all, the third level on none.
    static std::string holdingRule(int level, int wins, int tries);
    /// The table header and one row per case.
    static void printTable(std::ostream& out, const std::vector<CaseResult>& results);
    /// One line that `parse` reads back (results cross from worker processes this way).
    static std::string serialize(const CaseResult& result);
    static bool parse(const std::string& line, CaseResult& result);

private:
    struct Case {
        std::string name;
        std::uint64_t seed = 0;
        int total = 0;
        std::vector<int> set;
        /// The level number the player sees, which sets the game clock the case is played at.
        int player = 1;
    };

    /// What a fresh game with `seed` shows of level `level` at the default total.
    struct Draw {
        std::vector<int> set;
        int groups = 0;
        float road = 0.0f;
    };
    Draw draw(int level, std::uint64_t seed);
    void search(int level, std::vector<Case>& cases, std::vector<CaseResult>& results,
                std::vector<quorbel::InputTimeline>& timelines);
    void replay(const Case& c, const quorbel::InputTimeline& timeline, CaseResult& result);
    void holdThrough(const Case& c, CaseResult& result);

    CheckOptions options_;
};

}  // namespace levelcheck
