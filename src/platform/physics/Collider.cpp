/*
 * Ties a collider to the physics world and answers geometric questions about its shape. Enabling
 * and disabling look up the PhysicsWorld and do nothing without one; otherwise they change this
 * collider's own body first, then have the object's colliders checked against its Rigidbody. The
 * closest-point query works from the transform and shape(), not from the body, so it also answers
 * for a disabled collider.
 */
#include "platform/physics/Collider.hpp"

#include <algorithm>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "platform/core/GameObject.hpp"
#include "platform/core/Mesh.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/detail/BodyFactory.hpp"

namespace engine {

namespace {

glm::vec3 closestOnSphere(glm::vec3 point, glm::vec3 centre, float radius) {
    const glm::vec3 offset = point - centre;
    const float distance = glm::length(offset);
    // With a radius of zero or more, a point at the centre returns here unchanged, so the division
    // never sees distance 0.
    return distance <= radius ? point : centre + offset * (radius / distance);
}

// Nearest point of a box given by its centre, rotation and half extents.
glm::vec3 closestOnBox(glm::vec3 point, glm::vec3 centre, glm::quat rotation, glm::vec3 half) {
    // In the box's own axes each coordinate clamps separately: half extents (1, 1, 1) turn (3,
    // 0.5, 0) into (1, 0.5, 0).
    const glm::vec3 local = glm::conjugate(rotation) * (point - centre);
    return centre + rotation * glm::clamp(local, -half, half);
}

}  // namespace

void Collider::setTrigger(bool trigger) {
    if (settings_.isTrigger == trigger) return;
    settings_.isTrigger = trigger;
    shapeChanged();
}

void Collider::setCenter(glm::vec3 center) {
    if (settings_.center == center) return;
    settings_.center = center;
    shapeChanged();
}

void Collider::shapeChanged() {
    if (body_ == nullptr) {
        // A body kept while inactive has the old shape: the next one is built anew.
        if (auto* physics = PhysicsWorld::of(world())) physics->forgetKeptBody(*this);
        return;
    }
    if (auto* physics = PhysicsWorld::of(world())) {
        physics->rebuildCollider(*this);
        // Turning a trigger solid, or the reverse, can change which collider the Rigidbody drives,
        // so siblings may need new bodies too.
        physics->rigidbodyChanged(gameObject());
    }
}

Rigidbody* Collider::attachedRigidbody() const { return BodyFactory::bindingFor(*this); }

glm::vec3 Collider::worldCenter() const {
    const Transform& t = transform();
    return t.position() + t.rotation() * (settings_.center * t.lossyScale());
}

glm::vec3 Collider::closestPoint(glm::vec3 point) const {
    const Transform& t = transform();
    // Mirrored scales lose their sign for extents only; the centre offset keeps it. Radius 0.5
    // under scale (1, -3, 2) becomes 1.5.
    const glm::vec3 scale = glm::abs(t.lossyScale());
    const ColliderShape s = shape();
    switch (s.type) {
        case ShapeType::Sphere:
            return closestOnSphere(point, worldCenter(), s.radius * std::max({scale.x, scale.y, scale.z}));
        case ShapeType::Box:
            return closestOnBox(point, worldCenter(), t.rotation(), s.size * 0.5f * scale);
        case ShapeType::Mesh:
            break;
    }
    if (s.mesh == nullptr || s.mesh->positions.empty()) return worldCenter();
    const MeshBounds bounds = s.mesh->bounds();
    const glm::vec3 boxCentre = t.position() + t.rotation() * ((settings_.center + (bounds.min + bounds.max) * 0.5f) * t.lossyScale());
    return closestOnBox(point, boxCentre, t.rotation(), (bounds.max - bounds.min) * 0.5f * scale);
}

void Collider::onEnable() {
    if (auto* physics = PhysicsWorld::of(world())) {
        physics->addCollider(*this);
        physics->rigidbodyChanged(gameObject());
    }
}

void Collider::onDestroy() {
    if (auto* physics = PhysicsWorld::of(world())) physics->forgetKeptBody(*this);
}

void Collider::onDisable() {
    if (auto* physics = PhysicsWorld::of(world())) {
        physics->removeCollider(*this);
        physics->rigidbodyChanged(gameObject());
    }
}

}  // namespace engine
