#pragma once
// One run of a level from its start in a running game, driven by an input timeline: what the
// autoplayer's real attempts and the level check's replays are made of. A run starts as it
// would after the launcher or a finished level: the pointer released and the time scale 1
// when the level's first frame begins.

#include <string>
#include <vector>

namespace quorbel {

class GameSession;
class InputTimeline;

/// How a run of a level ended.
struct AttemptOutcome {
    /// Finished: the finish was touched; Hit: an obstacle shattered the runner; Running: frames ran out.
    enum class Kind { Finished, Hit, Running, LoadFailed };
    Kind kind = Kind::Running;
    /// Frames run when the end was seen (the finish or the hit happened in the last of them).
    long frames = 0;
    /// Path distance the runner had travelled by then.
    float distance = 0.0f;
};

class LevelAttempt {
public:
    /// Loads level `level` so that its first frame comes next. False (the reason in the
    /// world's last scene error) when it can't be built.
    static bool load(GameSession& session, int level);
    /// Loads level `level` and plays `input` from its first frame until the runner finishes,
    /// is hit, or `maxFrames` have run. When `distances` is given it receives the runner's
    /// travelled distance after every frame.
    static AttemptOutcome play(GameSession& session, int level, const InputTimeline& input, long maxFrames,
                               std::vector<float>* distances = nullptr);
    /// Runs one frame of the loaded level with the pointer as `input` says for `frame`, and
    /// tells how the run stands after it.
    static AttemptOutcome::Kind step(GameSession& session, const InputTimeline& input, long frame);
    /// "finished", "hit", "running" or "load failed".
    static const char* name(AttemptOutcome::Kind kind);
};

}  // namespace quorbel
