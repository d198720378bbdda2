/*
 * Holds a sphere's radius and describes it as a ColliderShape for the body builder; setting the
 * radius it already has returns early, so no body is rebuilt for nothing.
 */
#include "platform/physics/SphereCollider.hpp"

namespace engine {

SphereCollider::SphereCollider(float radius, ColliderSettings settings) : radius_(radius) { initSettings(settings); }

SphereCollider::SphereCollider(const SphereCollider& other) : Cloneable(other), radius_(other.radius_) {
    initSettings(other.settings());
}

void SphereCollider::setRadius(float radius) {
    if (radius_ == radius) return;
    radius_ = radius;
    shapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape shape;
    shape.type = ShapeType::Sphere;
    shape.radius = radius_;
    return shape;
}

}  // namespace engine
