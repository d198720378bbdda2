#pragma once

#include <glm/vec3.hpp>

#include "platform/physics/Collider.hpp"

namespace engine {

/// A box collider, centred on the object's origin plus the centre offset.
class BoxCollider : public Cloneable<BoxCollider, Collider> {
public:
    /// A box with full edge lengths `size` (a negative edge is logged when it joins the world and taken as 0).
    explicit BoxCollider(glm::vec3 size = glm::vec3(1.0f), ColliderSettings settings = {});
    BoxCollider(const BoxCollider& other);

    /// Full edge lengths in the object's unscaled local space.
    glm::vec3 size() const { return size_; }
    /// Resizes the box; its physics body is rebuilt.
    void setSize(glm::vec3 size);

    ColliderShape shape() const override;

private:
    glm::vec3 size_;
};

}  // namespace engine
