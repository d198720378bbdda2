#pragma once
// A plain indexed triangle mesh: parallel vertex arrays (position, normal, uv), 32-bit indices
// taken three at a time, and submeshes that split the index list into ranges so each range can
// take its own material. The renderer and the physics triangle-mesh collider read the same
// Mesh, usually held as std::shared_ptr<const Mesh>, so neither keeps a copy.
//
// Winding: for every triangle (a, b, c), cross(b - a, c - a) points out of the surface, the
// same way as the vertex normals (Bullet and OpenGL compute face normals this way).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

/// A range of the mesh's index list drawn with one material.
struct SubMesh {
    std::uint32_t firstIndex = 0;  ///< first index of the range (a multiple of 3)
    std::uint32_t indexCount = 0;  ///< number of indices (a multiple of 3)
};

/// Axis-aligned box around a mesh's positions.
struct MeshBounds {
    glm::vec3 min{0.0f};  ///< smallest x, y and z
    glm::vec3 max{0.0f};  ///< largest x, y and z
};

/// An indexed triangle mesh; owns its arrays.
struct Mesh {
    /// Vertex positions.
    std::vector<glm::vec3> positions;
    /// Unit vertex normals, one per position.
    std::vector<glm::vec3> normals;
    /// Texture coordinates, one per position.
    std::vector<glm::vec2> uvs;
    /// Triangles, three vertex indices each.
    std::vector<std::uint32_t> indices;
    /// Index ranges drawn with one material each, in material order.
    std::vector<SubMesh> submeshes;

    /// Number of vertices (the length of `positions`).
    std::size_t vertexCount() const { return positions.size(); }
    /// Number of triangles over all submeshes.
    std::size_t triangleCount() const { return indices.size() / 3; }
    /// Number of triangles of one submesh; 0 for an index past the last submesh.
    std::size_t triangleCount(std::size_t submesh) const {
        return submesh < submeshes.size() ? submeshes[submesh].indexCount / 3 : 0;
    }

    /// Box around every position; a zero box at the origin for an empty mesh.
    MeshBounds bounds() const {
        if (positions.empty()) return {};
        MeshBounds b{positions.front(), positions.front()};
        for (const glm::vec3& p : positions) {
            b.min = glm::min(b.min, p);
            b.max = glm::max(b.max, p);
        }
        return b;
    }

    /// True when the vertex arrays agree in length, every index names a vertex, the index count
    /// is a multiple of 3 and every submesh lies inside the index list.
    bool isConsistent() const {
        const std::size_t n = positions.size();
        if (normals.size() != n || uvs.size() != n || indices.size() % 3 != 0) return false;
        if (std::any_of(indices.begin(), indices.end(), [n](std::uint32_t i) { return i >= n; })) return false;
        return std::all_of(submeshes.begin(), submeshes.end(), [this](const SubMesh& s) {
            return s.indexCount % 3 == 0 && std::size_t{s.firstIndex} + s.indexCount <= indices.size();
        });
    }
};

}  // namespace engine
