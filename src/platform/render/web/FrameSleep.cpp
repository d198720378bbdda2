#include "platform/render/FramePacer.hpp"

namespace engine {

// In a browser the animation frame paces and the page must never block: only measure.
double FramePacer::sleepUntilDeadline(double t) const { return t; }

}  // namespace engine
