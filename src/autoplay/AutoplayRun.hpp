#pragma once
// `quorbel --headless --autoplay --levels K`: K levels in a row from the stored progress, as a
// player would play them. The launcher's home screen starts Level<levelNumber>; for each level
// the autoplayer finds a timeline for the stored state (or a replay file supplies it), the real
// level plays it from its start through the normal frame loop, the reward panel credits the
// diamonds (taking the double claim when a video is offered), the level-complete menu's Next
// is pressed, and the next scene loads. One line per level.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>

#include "autoplay/Autoplayer.hpp"
#include "autoplay/LevelAttempt.hpp"
#include "autoplay/ReplayFile.hpp"

namespace quorbel {

class GameSession;

struct AutoplayRunSettings {
    /// Levels to play.
    int levels = 1;
    /// Timelines to play instead of searching, one per level in order.
    const ReplayFile* replay = nullptr;
    /// Where to write the timelines played; empty writes none.
    std::filesystem::path record;
    /// Asked between levels and frames: true ends the run there, as after its last level.
    bool (*stopRequested)() = nullptr;
};

class AutoplayRun {
public:
    /// A run in `session`, whose launcher scene has just been loaded.
    AutoplayRun(GameSession& session, const AutoplayRunSettings& settings) : session_(session), settings_(settings) {}

    /// Plays the levels, writing a line per level to `out` and problems to `err`. Returns the
    /// exit code: 0 when every level finished, 1 otherwise.
    int run(std::ostream& out, std::ostream& err);

private:
    /// One played level, for its line and the replay.
    struct PlayedLevel {
        int scene = -1;
        /// The level number the player sees.
        int shown = 0;
        AttemptOutcome outcome;
        InputTimeline input;
        int diamonds = 0;
        AutoplayEffort effort;
        std::string failure;
    };

    bool startFromHome();
    bool play(std::size_t index, PlayedLevel& played);
    bool collectReward(PlayedLevel& played, std::ostream& out);
    bool nextLevel();
    bool runUntil(const std::function<bool()>& done, long limit);
    bool stopping() const { return settings_.stopRequested != nullptr && settings_.stopRequested(); }
    /// The line announcing what a finished level pays, printed when its reward panel shows.
    static void printReward(std::ostream& out, const PlayedLevel& played, int amount);
    static void printLine(std::ostream& out, const PlayedLevel& played);

    GameSession& session_;
    const AutoplayRunSettings& settings_;
};

}  // namespace quorbel
