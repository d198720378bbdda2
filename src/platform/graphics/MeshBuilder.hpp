#pragma once
// Collects vertices and triangles into a Mesh with one submesh. Used by the built-in shapes;
// the caller is responsible for the winding (see Mesh).

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Mesh.hpp"

namespace engine {

class MeshBuilder {
public:
    /// Adds a vertex and returns its index.
    std::uint32_t vertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv);
    /// Adds the triangle (a, b, c).
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    /// Index the next vertex will get.
    std::uint32_t nextIndex() const { return static_cast<std::uint32_t>(mesh_.positions.size()); }

    /// The mesh built so far, with one submesh covering every triangle; the builder is empty after.
    Mesh finish();

private:
    Mesh mesh_;
};

}  // namespace engine
