#pragma once
// Frame-time figures for --stats and benchmarks: the work time of each frame (pacing sleep
// left out), the time to the first frame, and the process's peak resident memory.

#include <chrono>
#include <iosfwd>
#include <vector>

namespace engine {

class FrameStats {
public:
    using Clock = std::chrono::steady_clock;

    /// Counts the time to the first frame from `started` (the program's start).
    explicit FrameStats(Clock::time_point started = Clock::now()) : started_(started) {}

    /// A frame's work begins now.
    void beginFrame() { frameStart_ = Clock::now(); }
    /// The frame begun last is done (drawn and shown).
    void endFrame();

    /// Frames counted.
    std::size_t frames() const { return millis_.size(); }
    /// Mean work time of a frame, in milliseconds (0 with no frames).
    double meanMs() const;
    /// The 99th percentile of the work times, in milliseconds (0 with no frames).
    double p99Ms() const;
    /// Milliseconds from the start to the end of the first frame (0 before it).
    double firstFrameMs() const { return firstFrameMs_; }
    /// Peak resident memory of the process so far, in MiB.
    static double peakRssMiB();
    /// Writes one line with every figure.
    void print(std::ostream& out) const;

private:
    Clock::time_point started_;
    Clock::time_point frameStart_{};
    std::vector<double> millis_;
    double firstFrameMs_ = 0.0;
};

}  // namespace engine
