#pragma once
// The runner's speed rule and flash meter, frame by frame, as the autoplayer imagines them:
// held, the speed rises by 1 up to 17 (30 while flashed) and the meter fills at 50 a second
// until it tops 100 and the flashed state begins; released, the speed falls by 1 to 0; the
// meter drains at 60 a second whenever it is not filling, and the flashed state ends when it
// is empty. The same float steps as the game, so a plan's distances match the real run's to
// the last bit; the autoplayer checks that on every real attempt.

namespace quorbel {

/// The runner between two frames: travelled distance, speed, its cap and the flash meter.
struct RunnerState {
    float distance = 0.0f;
    float speed = 0.0f;
    float maxSpeed = 17.0f;
    float meter = 0.0f;
    bool flashed = false;
};

class RunnerModel {
public:
    /// The game's speed caps and meter rates.
    static constexpr float topSpeed = 17.0f;
    static constexpr float flashedTopSpeed = 30.0f;
    static constexpr float fillRate = 50.0f;
    static constexpr float drainRate = 60.0f;
    static constexpr float meterFull = 100.0f;

    /// One frame of `seconds` scaled game time with the pointer `held`.
    static void step(RunnerState& state, bool held, float seconds);
    /// Distance the runner still covers from `speed` if released now, at `seconds` a frame.
    static float stoppingDistance(float speed, float seconds);

private:
    static void fill(RunnerState& state, float seconds);
    static void drain(RunnerState& state, float seconds);
};

}  // namespace quorbel
