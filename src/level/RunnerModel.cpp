#include "level/RunnerModel.hpp"

namespace quorbel {

void RunnerModel::step(RunnerState& state, bool held, float seconds) {
    // PlayerMovement::speedUp / slowDown and LevelManager's meter, without the display.
    if (held) {
        state.speed += RunnerRule::speedStep;
        const bool flashed = state.flashed;
        if (!flashed) {
            RunnerRule::fill(state.meter, state.flashed, RunnerRule::fillRate * seconds);
        } else {
            RunnerRule::drain(state.meter, state.flashed, RunnerRule::drainRate * seconds);
        }
        state.maxSpeed = RunnerRule::topSpeedFor(flashed);
    } else {
        state.speed -= RunnerRule::speedStep;
        RunnerRule::drain(state.meter, state.flashed, RunnerRule::drainRate * seconds);
    }
    state.speed = RunnerRule::clampSpeed(state.speed, state.maxSpeed);
    state.distance += state.speed * seconds;
}

float RunnerModel::stoppingDistance(float speed, float seconds) {
    float d = 0.0f;
    for (float s = speed - RunnerRule::speedStep; s > 0.0f; s -= RunnerRule::speedStep) d += s * seconds;
    return d;
}

}  // namespace quorbel
