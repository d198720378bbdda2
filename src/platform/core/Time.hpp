#pragma once
// Frame time. Every behaviour reads the scaled frame time: the frame's duration times the time
// scale in force when the frame began. Game time accumulates in double so long runs don't drift.

#include <cstdint>

namespace engine {

class Time {
public:
    /// Scaled duration of the current frame, in seconds.
    float deltaTime() const { return delta_; }
    /// Real duration of the current frame, in seconds.
    float unscaledDeltaTime() const { return unscaledDelta_; }
    /// Scaled game time since the world began, in seconds.
    double time() const { return time_; }
    /// Real time since the world began, in seconds.
    double unscaledTime() const { return unscaledTime_; }
    /// Frames begun so far (the first frame is 1).
    std::uint64_t frameCount() const { return frames_; }

    float timeScale() const { return scale_; }
    /// Sets the scale applied from the next frame on; negative values are taken as 0.
    void setTimeScale(float scale) { scale_ = scale < 0.0f ? 0.0f : scale; }

    /// Starts a frame of `seconds` real time. Called by the world only.
    void beginFrame(float seconds) {
        unscaledDelta_ = seconds;
        delta_ = seconds * scale_;
        time_ += delta_;
        unscaledTime_ += seconds;
        ++frames_;
    }

private:
    float delta_ = 0.0f;
    float unscaledDelta_ = 0.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    float scale_ = 1.0f;
    std::uint64_t frames_ = 0;
};

}  // namespace engine
