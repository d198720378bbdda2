#include "level/RunnerModel.hpp"

namespace quorbel {

void RunnerModel::step(RunnerState& state, bool held, float seconds) {
    // The player's body steps the same rule, with the level's meter showing it.
    RunnerRule::step(state.speed, state.maxSpeed, state.meter, state.flashed, held, RunnerRule::fillRate * seconds,
                     RunnerRule::drainRate * seconds);
    state.distance += state.speed * seconds;
}

float RunnerModel::stoppingDistance(float speed, float seconds) {
    float d = 0.0f;
    for (float s = speed - RunnerRule::speedStep; s > 0.0f; s -= RunnerRule::speedStep) d += s * seconds;
    return d;
}

}  // namespace quorbel
