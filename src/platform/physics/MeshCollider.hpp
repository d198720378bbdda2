#pragma once

#include <optional>

#include <memory>

#include "platform/physics/Collider.hpp"

namespace engine {

struct Mesh;

/// A triangle-mesh collider (the road). It is always static: a Rigidbody on its object is
/// ignored for it. The mesh is shared, never copied; an empty or inconsistent mesh is logged
/// once and the collider then has no body.
class MeshCollider : public Cloneable<MeshCollider, Collider> {
public:
    /// A collider over `mesh` (may be empty, then nothing collides until setMesh()); with
    /// `submesh` set, only that submesh's triangles collide (the same mesh object is shared).
    explicit MeshCollider(std::shared_ptr<const Mesh> mesh = nullptr, ColliderSettings settings = {},
                          std::optional<std::size_t> submesh = std::nullopt);
    MeshCollider(const MeshCollider& other);

    /// The triangles collided with, or nullptr.
    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    /// Replaces the triangles; the physics body is rebuilt.
    void setMesh(std::shared_ptr<const Mesh> mesh);

    /// The submesh that collides, or nullopt for the whole mesh.
    std::optional<std::size_t> submesh() const { return submesh_; }

    ColliderShape shape() const override;

private:
    std::shared_ptr<const Mesh> mesh_;
    std::optional<std::size_t> submesh_;
};

}  // namespace engine
