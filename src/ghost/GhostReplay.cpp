#include "ghost/GhostReplay.hpp"

#include <utility>

namespace quorbel {

GhostReplay::GhostReplay(GhostRun run, float start) : run_(std::move(run)) { state_.distance = start; }

void GhostReplay::step(float seconds) {
    if (over()) return;
    // A continue came after the steps before it: the body was set back and stood still.
    while (nextContinue_ < run_.continues.size() && run_.continues[nextContinue_] <= at_) {
        state_.distance -= GhostRun::continueSetBack;
        state_.speed = 0.0f;
        ++nextContinue_;
    }
    RunnerModel::step(state_, run_.held[static_cast<std::size_t>(at_)], seconds);
    ++at_;
}

}  // namespace quorbel
