#pragma once
// A scripted headless play of one level: load it through the launcher (so the game services
// exist), drive the pointer by a hold schedule, report once a second of game time, and tell
// how the run ended.

#include <iosfwd>
#include <string>

#include "session/HoldSchedule.hpp"

namespace quorbel {

class GameSession;

class LevelRun {
public:
    enum class Outcome { Finished, Hit, Running };

    struct Report {
        Outcome outcome = Outcome::Running;
        float distance = 0.0f;
        float progress = 0.0f;
        long frames = 0;
    };

    /// Plays level `level` for at most `maxFrames` frames (stopping 1 s after the run ends),
    /// writing the per-second lines and the result line to `out`. With a `trace`, every frame
    /// also writes its line there (see LevelTrace), and the run goes on 3 s after it ends, so
    /// the pieces of a shattered body are followed until they settle. False when the level
    /// can't be loaded (the reason is in the session's log).
    static bool play(GameSession& session, int level, const HoldSchedule& holds, long maxFrames, std::ostream& out,
                     Report& report, std::ostream* trace = nullptr);

    static const char* name(Outcome outcome);
};

}  // namespace quorbel
