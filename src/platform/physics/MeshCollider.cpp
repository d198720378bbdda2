#include "platform/physics/MeshCollider.hpp"

#include <utility>

namespace engine {

MeshCollider::MeshCollider(std::shared_ptr<const Mesh> mesh, ColliderSettings settings,
                           std::optional<std::size_t> submesh)
    : mesh_(std::move(mesh)), submesh_(submesh) {
    initSettings(settings);
}

MeshCollider::MeshCollider(const MeshCollider& other) : Cloneable(other), mesh_(other.mesh_), submesh_(other.submesh_) {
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
    shape.submesh = submesh_;
    return shape;
}

}  // namespace engine
