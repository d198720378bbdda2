#pragma once
// The runner frame by frame without a level: the game's own RunnerRule (speed steps and caps,
// the flash meter's fill and drain) stepped alone, so its distances match the real run's to
// the last bit. The autoplayer plans with it (and checks that on every real attempt); a ghost
// replays a recorded run with it.

#include "services/RunnerRule.hpp"

namespace quorbel {

/// The runner between two frames: travelled distance, speed, its cap and the flash meter.
struct RunnerState {
    float distance = 0.0f;
    float speed = 0.0f;
    float maxSpeed = RunnerRule::topSpeed;
    float meter = 0.0f;
    bool flashed = false;
};

class RunnerModel {
public:
    /// One frame of `seconds` scaled game time with the pointer `held`.
    static void step(RunnerState& state, bool held, float seconds);
    /// Distance the runner still covers from `speed` if released now, at `seconds` a frame.
    static float stoppingDistance(float speed, float seconds);
};

}  // namespace quorbel
