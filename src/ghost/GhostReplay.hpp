#pragma once
// A recorded run played again beside a live one, one step for each step the live body takes:
// the runner's own rule (RunnerModel) stepped with the recorded holds and the live frame's
// seconds, so on the same frames the ghost is where the recorded body was, to the last bit.

#include "ghost/GhostRun.hpp"
#include "level/RunnerModel.hpp"

namespace quorbel {

class GhostReplay {
public:
    /// `run` from road distance `start` (where the live body starts).
    GhostReplay(GhostRun run, float start);

    /// One step of `seconds` scaled game time; nothing once the recorded run is over.
    void step(float seconds);
    /// The ghost's road distance.
    float distance() const { return state_.distance; }
    /// Steps played so far.
    int steps() const { return at_; }
    /// Every recorded step is played.
    bool over() const { return at_ >= run_.steps(); }
    const GhostRun& run() const { return run_; }

private:
    GhostRun run_;
    RunnerState state_;
    int at_ = 0;
    std::size_t nextContinue_ = 0;
};

}  // namespace quorbel
