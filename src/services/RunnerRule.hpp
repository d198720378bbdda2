#pragma once
// The runner's rule, once, for the player body, the level's flash meter and the autoplayer's
// model: held, the speed rises by one step a frame up to the top speed (the flashed top speed
// while flashed) and the meter fills; released, the speed falls by one step a frame to 0. The
// meter drains whenever it is not filling. It fills until it tops `meterFull`, which starts the
// flashed state; the flashed state ends when the meter is empty.
//
// Callers keep the float operations of these functions exactly: the autoplayer's plans match
// the real runs to the last bit only while both step the same numbers in the same order.

#include <algorithm>

namespace quorbel {

class RunnerRule {
public:
    /// Speed caps, in units a second.
    static constexpr float topSpeed = 17.0f;
    static constexpr float flashedTopSpeed = 30.0f;
    /// The change of speed in one frame held or released.
    static constexpr float speedStep = 1.0f;
    /// Meter rates, in meter units a second, and the value that starts the flashed state.
    static constexpr float fillRate = 50.0f;
    static constexpr float drainRate = 60.0f;
    static constexpr float meterFull = 100.0f;

    /// The speed cap for the flashed state or not.
    static constexpr float topSpeedFor(bool flashed) { return flashed ? flashedTopSpeed : topSpeed; }
    /// `speed` kept within 0 and `cap`.
    static constexpr float clampSpeed(float speed, float cap) { return std::min(std::max(speed, 0.0f), cap); }

    /// One frame of filling by `step` (the rate times the frame's seconds), for a meter not in
    /// the flashed state. The test comes before the step, so the meter may pass full by one
    /// step; the frame after, it is set to exactly full and the flashed state begins. True in
    /// that frame.
    static bool fill(float& meter, bool& flashed, float step) {
        if (meter < meterFull) {
            meter += step;
            return false;
        }
        flashed = true;
        meter = meterFull;
        return true;
    }

    /// What one frame of the rule did, for the displays that show it.
    struct Frame {
        /// The flashed state the frame began in: a held frame's speed cap follows it.
        bool flashedBefore = false;
        /// Held and not flashed: the meter filled (or topped full).
        bool filling = false;
        /// The flashed state began.
        bool filled = false;
        /// The meter was found empty: the flashed state is over.
        bool emptied = false;
    };

    /// One frame, as the player's body and the autoplayer's model both step it: the speed one
    /// step up (held) or down; held and not flashed the meter fills by `fillStep`, else it
    /// drains by `drainStep`; held, the cap becomes the one for the state the frame began in
    /// (the frame the meter fills still tops out at the plain speed); the speed kept within it.
    static Frame step(float& speed, float& cap, float& meter, bool& flashed, bool held, float fillStep,
                      float drainStep) {
        Frame frame;
        frame.flashedBefore = flashed;
        if (held) {
            speed += speedStep;
            if (!frame.flashedBefore) {
                frame.filling = true;
                frame.filled = fill(meter, flashed, fillStep);
            } else {
                frame.emptied = drain(meter, flashed, drainStep);
            }
            cap = topSpeedFor(frame.flashedBefore);
        } else {
            speed -= speedStep;
            frame.emptied = drain(meter, flashed, drainStep);
        }
        speed = clampSpeed(speed, cap);
        return frame;
    }

    /// One frame of draining by `step`. Once the meter is at or below 0 it is set to 0 and the
    /// flashed state ends; true in every frame it is found empty.
    static bool drain(float& meter, bool& flashed, float step) {
        if (meter > 0.0f) {
            meter -= step;
            return false;
        }
        flashed = false;
        meter = 0.0f;
        return true;
    }
};

}  // namespace quorbel
