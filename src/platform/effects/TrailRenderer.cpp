#include "platform/effects/TrailRenderer.hpp"

#include <algorithm>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

namespace engine {

TrailRenderer::TrailRenderer(const TrailRenderer& other)
    : Cloneable(other), emitting(other.emitting), width(other.width), endWidth(other.endWidth), time(other.time),
      material(other.material) {}

double TrailRenderer::now() const { return world().time().time(); }

float TrailRenderer::ageOf(const TrailPoint& point) const { return static_cast<float>(now() - point.time); }

void TrailRenderer::lateUpdate() {
    const double t = now();
    // Points are in time order, so the expired ones are a prefix.
    const auto firstAlive = std::find_if(points_.begin(), points_.end(),
                                         [&](const TrailPoint& p) { return t - p.time < static_cast<double>(time); });
    points_.erase(points_.begin(), firstAlive);
    if (!emitting) return;
    // While the game is paused time stands still: move the newest point instead of piling up
    // points with one time stamp.
    if (!points_.empty() && points_.back().time == t) {
        points_.back().position = transform().position();
        return;
    }
    points_.push_back({transform().position(), t});
}

}  // namespace engine
