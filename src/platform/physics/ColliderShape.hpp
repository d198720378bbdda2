#pragma once

#include <cstddef>
#include <optional>

#include <memory>

#include <glm/vec3.hpp>

namespace engine {

struct Mesh;

/// The kinds of shape a collider can have.
enum class ShapeType { Box, Sphere, Mesh };

/// What a collider's shape is, in the object's unscaled local space. Colliders describe
/// themselves with this; the physics module turns it into the engine's internal shapes.
struct ColliderShape {
    ShapeType type = ShapeType::Box;
    /// Box: full edge lengths.
    glm::vec3 size{1.0f};
    /// Sphere: radius.
    float radius = 0.5f;
    /// Mesh: the triangles, shared with whoever else draws or reads them.
    std::shared_ptr<const Mesh> mesh{};
    /// Mesh: collide with this submesh's triangles only (a road's top), or with all of them.
    std::optional<std::size_t> submesh{};
};

}  // namespace engine
