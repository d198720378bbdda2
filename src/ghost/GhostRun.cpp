#include "ghost/GhostRun.hpp"

namespace quorbel {

bool GhostRun::beats(const GhostRun& other) const {
    if (progress != other.progress) return progress > other.progress;
    return finished && other.finished && steps() < other.steps();
}

}  // namespace quorbel
