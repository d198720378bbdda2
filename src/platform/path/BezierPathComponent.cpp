#include "platform/path/BezierPathComponent.hpp"

#include <utility>

#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"

namespace engine {

namespace {

/// The object's local-to-world matrix, or identity for a component not yet on an object
/// (only registered components have an id, and only those have an owner).
glm::mat4 worldMatrixOf(const Component& c) { return c.id() ? c.transform().localToWorld() : glm::mat4(1.0f); }

}  // namespace

BezierPathComponent::BezierPathComponent(std::vector<glm::vec3> anchors, BezierPathSettings curve,
                                         VertexPathSettings sampling)
    : anchors_(std::move(anchors)), curve_(curve), sampling_(sampling) {}

BezierPathComponent::BezierPathComponent(const BezierPathComponent& other)
    : Cloneable(other), anchors_(other.anchors_), curve_(other.curve_), sampling_(other.sampling_) {
    // The copy sits on another object; its world path is built when first asked for.
}

void BezierPathComponent::awake() { refreshIfStale(); }

void BezierPathComponent::setAnchors(std::vector<glm::vec3> anchors) {
    anchors_ = std::move(anchors);
    rebuild();
}

void BezierPathComponent::setCurveSettings(BezierPathSettings curve) {
    curve_ = curve;
    rebuild();
}

void BezierPathComponent::setSamplingSettings(VertexPathSettings sampling) {
    sampling_ = sampling;
    rebuild();
}

void BezierPathComponent::rebuild() {
    dirty_ = true;
    refreshIfStale();
}

const VertexPath& BezierPathComponent::path() const {
    refreshIfStale();
    return worldPath_;
}

const BezierPath& BezierPathComponent::bezierPath() const {
    refreshIfStale();
    return worldCurve_;
}

void BezierPathComponent::refreshIfStale() const {
    const glm::mat4 m = worldMatrixOf(*this);
    if (!dirty_ && m == builtWith_) return;
    builtWith_ = m;
    build();
    dirty_ = false;
    // Raised after the cache is current, so handlers that query the path see the new one.
    pathChanged.raise();
}

void BezierPathComponent::build() const {
    std::vector<glm::vec3> world;
    world.reserve(anchors_.size());
    for (const glm::vec3& a : anchors_) world.emplace_back(builtWith_ * glm::vec4(a, 1.0f));
    // With no anchors the path is the object's own position.
    if (world.empty()) world.emplace_back(builtWith_[3]);
    worldCurve_ = BezierPath(std::move(world), curve_);
    worldPath_ = VertexPath(worldCurve_, sampling_);
}

}  // namespace engine
