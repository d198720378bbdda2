#pragma once
// The road's centre line as a component: anchor points local to the object, and the sampled
// path in world space, with the object's transform applied.
//
// The world path follows the object: path() rebuilds it first when the anchors or settings
// changed, or when the object's local-to-world matrix differs from the one it was built with
// (so a path made before its object was placed, or a template copy, is never stale). Every
// rebuild raises pathChanged; handlers run inside that call and may query the path.

#include <cstddef>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.hpp"
#include "platform/core/Event.hpp"
#include "platform/path/BezierPath.hpp"
#include "platform/path/VertexPath.hpp"

namespace engine {

class BezierPathComponent : public Cloneable<BezierPathComponent, Component> {
public:
    /// A path with no anchors yet: a single point at the object's position.
    BezierPathComponent() = default;
    /// A path through `anchors` (local to the object), with the given curve and sampling settings.
    explicit BezierPathComponent(std::vector<glm::vec3> anchors, BezierPathSettings curve = {},
                                 VertexPathSettings sampling = {});
    /// Copies anchors and settings; handlers of pathChanged stay with the original.
    BezierPathComponent(const BezierPathComponent& other);
    BezierPathComponent& operator=(const BezierPathComponent&) = delete;

    /// Raised after every rebuild of the world path.
    mutable Event<> pathChanged;

    /// Replaces the anchors (local to the object), rebuilds and raises pathChanged. Fewer than
    /// two usable anchors give a path of one point (length 0, no segments).
    void setAnchors(std::vector<glm::vec3> anchors);
    /// Replaces the curve settings, rebuilds and raises pathChanged.
    void setCurveSettings(BezierPathSettings curve);
    /// Replaces the sampling settings, rebuilds and raises pathChanged.
    void setSamplingSettings(VertexPathSettings sampling);
    /// Rebuilds the world path from the anchors and the object's transform now, raising pathChanged.
    void rebuild();

    /// The anchors as given, local to the object.
    const std::vector<glm::vec3>& anchors() const { return anchors_; }
    /// How the control points are made (closed loop, control spacing).
    const BezierPathSettings& curveSettings() const { return curve_; }
    /// How densely the curve is sampled into vertices.
    const VertexPathSettings& samplingSettings() const { return sampling_; }

    /// The sampled path in world space, rebuilt first when stale (see the note above).
    const VertexPath& path() const;
    /// The Bézier curve in world space (anchors moved by the object's transform).
    const BezierPath& bezierPath() const;
    /// Number of cubic Bézier segments of the path.
    std::size_t segmentCount() const { return bezierPath().segmentCount(); }

protected:
    void awake() override;

private:
    void refreshIfStale() const;
    void build() const;

    std::vector<glm::vec3> anchors_;
    BezierPathSettings curve_;
    VertexPathSettings sampling_;

    // The world-space cache; rebuilt on demand from const queries.
    mutable BezierPath worldCurve_;
    mutable VertexPath worldPath_;
    mutable glm::mat4 builtWith_{1.0f};
    mutable bool dirty_ = true;
};

}  // namespace engine
