/*
 * Builds Bullet triangle-mesh shapes over a Mesh's arrays and corrects contacts on the edges
 * between triangles. build checks the index range before the private constructor hands raw
 * pointers to Bullet, and the constructor also generates the edge data. During collision detection
 * Bullet calls the installed callback, which uses that data to adjust each contact point in place.
 */
#include "platform/physics/detail/MeshShape.hpp"

#include <string>
#include <utility>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include "platform/core/Mesh.hpp"

namespace engine {

namespace {

// The triangle-mesh root shape of a collision object, or nullptr when it is not a mesh.
const btBvhTriangleMeshShape* meshOf(const btCollisionObjectWrapper* wrap) {
    // While a mesh is being tested, the wrapper's own shape is a single triangle, so the root has
    // to come from the collision object.
    const btCollisionShape* root = wrap->getCollisionObject()->getCollisionShape();
    if (root->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) return static_cast<const btBvhTriangleMeshShape*>(root);
    if (root->getShapeType() == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        return static_cast<const btScaledBvhTriangleMeshShape*>(root)->getChildShape();
    }
    return nullptr;
}

bool adjustInternalEdges(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int part0, int index0,
                         const btCollisionObjectWrapper* wrap1, int part1, int index1) {
    // Either side may be the mesh; the utility wants the mesh's triangle first.
    if (meshOf(wrap0) != nullptr && wrap0->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        btAdjustInternalEdgeContacts(point, wrap0, wrap1, part0, index0);
    } else if (meshOf(wrap1) != nullptr && wrap1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
        btAdjustInternalEdgeContacts(point, wrap1, wrap0, part1, index1);
    }
    return true;
}

}  // namespace

// Expects a range already checked by build. Indices count from the start of the whole vertex
// array, so all positions are passed even for a submesh; only the index pointer is moved by
// firstIndex.
MeshShape::MeshShape(std::shared_ptr<const Mesh> mesh, std::size_t firstIndex, std::size_t indexCount)
    : mesh_(std::move(mesh)) {
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(indexCount / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh_->indices.data() + firstIndex);
    part.m_triangleIndexStride = 3 * static_cast<int>(sizeof(std::uint32_t));
    part.m_numVertices = static_cast<int>(mesh_->positions.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh_->positions.data());
    part.m_vertexStride = static_cast<int>(sizeof(glm::vec3));
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    triangles_.addIndexedMesh(part, PHY_INTEGER);
    shape_ = std::make_unique<btBvhTriangleMeshShape>(&triangles_, /*useQuantizedAabbCompression=*/true);
    // Needs the finished shape, and leaves it pointing at edgeInfo_.
    btGenerateInternalEdgeInfo(shape_.get(), &edgeInfo_);
}

std::unique_ptr<MeshShape> MeshShape::build(std::shared_ptr<const Mesh> mesh, std::optional<std::size_t> submesh,
                                             std::string& error) {
    if (mesh == nullptr || mesh->triangleCount() == 0) {
        error = "the mesh has no triangles";
        return nullptr;
    }
    std::size_t first = 0;
    // Drops an incomplete last triangle: 8 indices become 6.
    std::size_t count = mesh->indices.size() / 3 * 3;
    if (submesh) {
        if (*submesh >= mesh->submeshes.size()) {
            error = "the mesh has no submesh " + std::to_string(*submesh);
            return nullptr;
        }
        first = mesh->submeshes[*submesh].firstIndex;
        count = mesh->submeshes[*submesh].indexCount / 3 * 3;
        // Starting at 6 with a count of 6 in a list of 10 is refused, since 12 is past the end.
        if (count == 0 || first + count > mesh->indices.size()) {
            error = "submesh " + std::to_string(*submesh) + " has no triangles in the index list";
            return nullptr;
        }
    }
    const std::size_t n = mesh->positions.size();
    // Bullet follows these indices into the positions without a bounds check, so a bad one would
    // read outside the array. Only the chosen range is tested.
    for (std::size_t k = first; k < first + count; ++k) {
        if (mesh->indices[k] >= n) {
            error = "an index names no vertex";
            return nullptr;
        }
    }
    // make_unique can't reach the private constructor, hence the plain new.
    return std::unique_ptr<MeshShape>(new MeshShape(std::move(mesh), first, count));
}

// The callback is one global pointer shared by all Bullet worlds in the process, so installing it
// again for another scene changes nothing.
void MeshShape::installContactCallback() { gContactAddedCallback = &adjustInternalEdges; }

}  // namespace engine
