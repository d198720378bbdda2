/*
 * Advances a runner's state by one frame; all state is the caller's. step changes speed, meter and
 * cap, then clamps, then moves, so the distance uses the new speed.
 */
#include "app/RunnerModel.hpp"

#include <algorithm>

namespace quorbel {

void RunnerModel::fill(RunnerState& state, float seconds) {
    if (state.flashed) return;
    // As in the game, the test comes before the step: the meter may pass 100 by one step.
    if (state.meter < meterFull) {
        state.meter += fillRate * seconds;
    } else {
        state.flashed = true;
        state.meter = meterFull;
    }
}

void RunnerModel::drain(RunnerState& state, float seconds) {
    if (state.meter > 0.0f) {
        state.meter -= drainRate * seconds;
    } else {
        state.flashed = false;
        state.meter = 0.0f;
    }
}

void RunnerModel::step(RunnerState& state, bool held, float seconds) {
    if (held) {
        state.speed += 1.0f;
        if (!state.flashed) {
            fill(state, seconds);
            // Follows the state before this frame's fill: the frame that starts the flash still
            // has the cap of 17.
            state.maxSpeed = topSpeed;
        } else {
            drain(state, seconds);
            state.maxSpeed = flashedTopSpeed;
        }
    } else {
        state.speed -= 1.0f;
        drain(state, seconds);
    }
    state.speed = std::min(std::max(state.speed, 0.0f), state.maxSpeed);
    state.distance += state.speed * seconds;
}

// step slows before it moves, so the sum starts one lower: from 17 it is 16 + 15 + ... + 1 = 136,
// times seconds. A speed of 1 or less gives 0.
float RunnerModel::stoppingDistance(float speed, float seconds) {
    float d = 0.0f;
    for (float s = speed - 1.0f; s > 0.0f; s -= 1.0f) d += s * seconds;
    return d;
}

}  // namespace quorbel
