#pragma once

#include <glm/vec3.hpp>

namespace engine {

/// Options every collider shares: `BoxCollider({1, 1, 1}, ColliderSettings{.isTrigger = true})`.
struct ColliderSettings {
    /// A trigger reports touches (onTriggerEnter) and never pushes anything.
    bool isTrigger = false;
    /// Offset of the shape from its object's origin, in the object's local space (scaled with it).
    glm::vec3 center{0.0f};
    /// Coulomb friction against other colliders (the product of both sides is used).
    float friction = 0.5f;
    /// Bounciness, 0 (none) to 1.
    float restitution = 0.0f;
};

}  // namespace engine
