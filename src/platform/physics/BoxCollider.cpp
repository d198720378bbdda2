/*
 * Stores a box's edge lengths and reports them as a shape description when asked.
 */
#include "platform/physics/BoxCollider.hpp"

namespace engine {

BoxCollider::BoxCollider(glm::vec3 size, ColliderSettings settings) : size_(size) { initSettings(settings); }

BoxCollider::BoxCollider(const BoxCollider& other) : Cloneable(other), size_(other.size_) {
    initSettings(other.settings());
}

void BoxCollider::setSize(glm::vec3 size) {
    // An equal size returns early, which avoids a needless body rebuild.
    if (size_ == size) return;
    size_ = size;
    shapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape shape;
    shape.type = ShapeType::Box;
    shape.size = size_;
    return shape;
}

}  // namespace engine
