/*
 * Ranks two runs and turns a step count into a readable time.
 */
#include "ghost/GhostRun.hpp"

#include <cstdio>

namespace quorbel {

std::string GhostRun::timeText(int steps) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(steps) / stepsPerSecond);
    return text;
}

bool GhostRun::beats(const GhostRun& other) const {
    if (progress != other.progress) return progress > other.progress;
    // Two finished runs of equal length beat neither way round.
    return finished && other.finished && steps() < other.steps();
}

}  // namespace quorbel
