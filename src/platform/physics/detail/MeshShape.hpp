#pragma once
// Private to the physics module: include from its .cpp files only (it brings in Bullet).
//
// The triangle-mesh shape of a MeshCollider. Bullet reads the Mesh's own arrays in place
// through a btTriangleIndexVertexArray (no copy, no duplicate-vertex search, which is
// quadratic), so the shape holds the shared Mesh for as long as it lives. Internal-edge
// information is built with it: without it, boxes sliding over the seams between triangles
// hit the inner edges and bounce; the contact-added callback below corrects those normals.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <btBulletDynamicsCommon.h>

namespace engine {

struct Mesh;

class MeshShape {
public:
    /// The shape over `mesh` (or over one of its submeshes), or nullptr with the reason in
    /// `error` when there are no triangles, the submesh doesn't exist or an index names no vertex.
    static std::unique_ptr<MeshShape> build(std::shared_ptr<const Mesh> mesh, std::optional<std::size_t> submesh,
                                            std::string& error);

    MeshShape(const MeshShape&) = delete;
    MeshShape& operator=(const MeshShape&) = delete;

    /// The unscaled triangle-mesh shape (owned here).
    btBvhTriangleMeshShape& shape() { return *shape_; }

    /// Installs the contact-added callback that smooths contacts on internal edges of every
    /// mesh collision object flagged CF_CUSTOM_MATERIAL_CALLBACK.
    static void installContactCallback();

private:
    MeshShape(std::shared_ptr<const Mesh> mesh, std::size_t firstIndex, std::size_t indexCount);

    // Declared in this order so the shape goes before the arrays and map it points into.
    std::shared_ptr<const Mesh> mesh_;
    btTriangleIndexVertexArray triangles_;
    btTriangleInfoMap edgeInfo_;
    std::unique_ptr<btBvhTriangleMeshShape> shape_;
};

}  // namespace engine
