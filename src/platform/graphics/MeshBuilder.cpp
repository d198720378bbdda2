/*
 * Grows position, normal and UV arrays in step, so one index addresses all three, until finish()
 * moves the mesh out.
 */
#include "platform/graphics/MeshBuilder.hpp"

#include <utility>

namespace engine {

std::uint32_t MeshBuilder::vertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
    // Taken before the pushes, while the position count still equals the new vertex's index.
    const std::uint32_t index = nextIndex();
    mesh_.positions.push_back(position);
    mesh_.normals.push_back(normal);
    mesh_.uvs.push_back(uv);
    return index;
}

void MeshBuilder::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
}

Mesh MeshBuilder::finish() {
    mesh_.submeshes = {SubMesh{0, static_cast<std::uint32_t>(mesh_.indices.size())}};
    return std::exchange(mesh_, Mesh{});
}

}  // namespace engine
