#include "platform/render/FramePacer.hpp"

namespace engine {

// In a browser the animation frame paces and the page must never block: only measure.
double FramePacer::sleepUntilDeadline(double t) const { return t; }

// The loop's own timer sleeps between a page's slow frames (WebLoop); here too only measure.
double FramePacer::waitUntil(double t, double, const std::function<void(double)>&) const { return t; }

}  // namespace engine
