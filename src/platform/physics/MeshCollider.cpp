#include "platform/physics/MeshCollider.hpp"

#include <utility>

namespace engine {

MeshCollider::MeshCollider(std::shared_ptr<const Mesh> mesh, ColliderSettings settings) : mesh_(std::move(mesh)) {
    initSettings(settings);
}

MeshCollider::MeshCollider(const MeshCollider& other) : Cloneable(other), mesh_(other.mesh_) {
    initSettings(other.settings());
}

void MeshCollider::setMesh(std::shared_ptr<const Mesh> mesh) {
    if (mesh_ == mesh) return;
    mesh_ = std::move(mesh);
    if (inPhysicsWorld()) {
        shapeChanged();
    } else if (isActiveAndEnabled()) {
        // A collider whose old mesh was unusable has no body yet: try again with the new one.
        onEnable();
    }
}

ColliderShape MeshCollider::shape() const {
    ColliderShape shape;
    shape.type = ShapeType::Mesh;
    shape.mesh = mesh_;
    return shape;
}

}  // namespace engine
