#pragma once
// A trail behind a moving object: while emitting, each frame's lateUpdate records the
// object's world position with the game time; points older than `time` seconds are dropped,
// emitting or not, so a stopped trail shrinks away. The renderer draws a ribbon through the
// points, `width` wide at the newest point narrowing to `endWidth` at the oldest.
// Times are scaled game time: a paused game freezes the trail (a frame that adds no time
// moves the newest point rather than adding one).

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/Behaviour.hpp"

namespace engine {

class Material;

/// One recorded position of a trail.
struct TrailPoint {
    glm::vec3 position{0.0f};  ///< world position
    double time = 0.0;         ///< game time it was recorded at, in seconds
};

class TrailRenderer : public Cloneable<TrailRenderer, Behaviour> {
public:
    TrailRenderer() = default;
    /// A copy with the same settings and no points (a copy starts its own trail).
    TrailRenderer(const TrailRenderer& other);

    /// The recorded points, oldest first.
    const std::vector<TrailPoint>& points() const { return points_; }
    /// Forgets every point (after a teleport, so the ribbon does not streak across).
    void clear() { points_.clear(); }
    /// Age in seconds of `point` at the current game time of the world this trail is in.
    float ageOf(const TrailPoint& point) const;

    /// Whether new points are recorded.
    bool emitting = true;
    /// Width of the ribbon at its newest point, in world units.
    float width = 0.4f;
    /// Width at its oldest point, in world units.
    float endWidth = 0.0f;
    /// How long a point lives, in seconds.
    float time = 0.4f;
    /// Shared material of the ribbon; nullptr draws nothing.
    std::shared_ptr<Material> material;

protected:
    void lateUpdate() override;

private:
    double now() const;

    std::vector<TrailPoint> points_;
};

}  // namespace engine
