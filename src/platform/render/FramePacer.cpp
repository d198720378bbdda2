/*
 * Turns SDL's performance counter into frame timing. Both waits share last_, the time the previous
 * frame returned, and deadline_, the boundary the fixed rate aims for.
 */
#include "platform/render/FramePacer.hpp"

#include <SDL.h>

#include <algorithm>

namespace engine {

FramePacer::FramePacer(double hz, double maxFrameSeconds) : frame_(1.0 / hz), maxFrame_(maxFrameSeconds) {}

double FramePacer::now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

float FramePacer::waitForNextFrame() {
    double t = now();
    if (!started_) {
        started_ = true;
        last_ = t;
        deadline_ = t + frame_;
        return static_cast<float>(frame_);
    }
    // The next deadline is normally counted from the old one, not from t, so waking 1 ms late does
    // not push later frames back.
    t = sleepUntilDeadline(t);
    // Behind by more than a frame: start counting from now rather than rushing to catch up.
    deadline_ = t - deadline_ > frame_ ? t + frame_ : deadline_ + frame_;
    const double elapsed = t - last_;
    last_ = t;
    return static_cast<float>(std::min(elapsed, maxFrame_));
}

float FramePacer::waitAtMost(double seconds, const std::function<void(double)>& wait) {
    // Before the first frame last_ holds no time to measure from.
    if (!started_) return waitForNextFrame();
    const double t = waitUntil(now(), last_ + seconds, wait);
    deadline_ = t + frame_;
    const double elapsed = t - last_;
    last_ = t;
    return static_cast<float>(std::min(elapsed, maxFrame_));
}

}  // namespace engine
