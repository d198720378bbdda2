/*
 * Collects the duration of each frame and reduces the list to a mean, a 99th percentile and a
 * one-line report. Each endFrame() measures from the latest beginFrame(), so the two must be
 * called in pairs.
 */
#include "platform/core/FrameStats.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <ostream>

namespace engine {

namespace {
double millisBetween(FrameStats::Clock::time_point a, FrameStats::Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}
}  // namespace

void FrameStats::endFrame() {
    const Clock::time_point now = Clock::now();
    // Tested before the push, so it holds for the first frame only; it counts from the program's
    // start, not from the frame's.
    if (millis_.empty()) firstFrameMs_ = millisBetween(started_, now);
    millis_.push_back(millisBetween(frameStart_, now));
}

double FrameStats::meanMs() const {
    if (millis_.empty()) return 0.0;
    return std::accumulate(millis_.begin(), millis_.end(), 0.0) / static_cast<double>(millis_.size());
}

double FrameStats::p99Ms() const {
    if (millis_.empty()) return 0.0;
    std::vector<double> sorted = millis_;
    // With 200 frames this is index 198, the second slowest; with 100 or fewer it is the last
    // index, the slowest frame.
    const std::size_t at = std::min(sorted.size() - 1, (sorted.size() * 99) / 100);
    // Reorders a copy, leaving millis_ in frame order; a full sort isn't needed for one element.
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(at), sorted.end());
    return sorted[at];
}

double FrameStats::peakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux reports KiB
}

void FrameStats::print(std::ostream& out) const {
    // Microsecond resolution: a headless frame can cost a few microseconds, which two decimals
    // of a millisecond would print as 0.
    char line[200];
    std::snprintf(line, sizeof line, "stats: frames=%zu frame_mean_ms=%.3f frame_p99_ms=%.3f first_frame_ms=%.1f peak_rss_mib=%.1f\n",
                  frames(), meanMs(), p99Ms(), firstFrameMs_, peakRssMiB());
    out << line;
}

}  // namespace engine
