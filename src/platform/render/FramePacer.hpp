#pragma once
// Paces the windowed loop at a fixed rate (60 Hz: the game's speed rule counts frames) by
// sleeping to the next frame boundary, and measures each frame's real duration, clamped so
// that a long stall (a dragged window, a debugger) is one slow frame, not a jump. A loop with
// nothing moving waits longer instead (waitAtMost), on a wait of its own that an input event
// cuts short.

#include <cstdint>
#include <functional>

namespace engine {

class FramePacer {
public:
    /// A pacer at `hz` frames a second whose long frames count at most `maxFrameSeconds`.
    explicit FramePacer(double hz = 60.0, double maxFrameSeconds = 0.1);

    /// Sleeps until the next frame boundary; returns the seconds since the previous call
    /// (the first call: one frame), at most maxFrameSeconds.
    float waitForNextFrame();
    /// Waits until `seconds` after the previous frame through `wait` (given the seconds left,
    /// it sleeps at most that long and may return early, as for an event), without spinning;
    /// returns the seconds since the previous call, at most maxFrameSeconds. The fixed rate's
    /// frame boundaries start again from the frame this returns.
    float waitAtMost(double seconds, const std::function<void(double)>& wait);
    /// Seconds a frame lasts.
    double frameSeconds() const { return frame_; }

private:
    double now() const;
    /// Waits from `t` to the deadline where the platform lets a frame wait (desktop/, web/);
    /// returns the time then.
    double sleepUntilDeadline(double t) const;
    /// Waits from `t` until `until` through `wait` where the platform lets a frame wait;
    /// returns the time then.
    double waitUntil(double t, double until, const std::function<void(double)>& wait) const;

    double frame_;
    double maxFrame_;
    double deadline_ = 0.0;
    double last_ = 0.0;
    bool started_ = false;
};

}  // namespace engine
