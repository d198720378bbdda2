#pragma once
// Small road meshes for the physics tests: a flat grid in the XZ plane at y = 0, optionally
// tilted about the X axis so it climbs towards +Z. Triangles face up (the Mesh winding rule).

#include <cmath>
#include <memory>

#include "platform/core/Mesh.hpp"

namespace physics_test {

/// A square grid of `cells` × `cells` quads spanning [-half, half] in x and z, tilted by
/// `slopeDegrees` about the X axis (positive: rising towards +Z).
inline std::shared_ptr<const engine::Mesh> gridRoad(float half, int cells, float slopeDegrees = 0.0f) {
    auto mesh = std::make_shared<engine::Mesh>();
    const float slope = slopeDegrees * 3.14159265f / 180.0f;
    const glm::vec3 up(0.0f, std::cos(slope), -std::sin(slope));
    const float cell = 2.0f * half / static_cast<float>(cells);
    for (int iz = 0; iz <= cells; ++iz) {
        for (int ix = 0; ix <= cells; ++ix) {
            const float x = -half + static_cast<float>(ix) * cell;
            const float along = -half + static_cast<float>(iz) * cell;
            mesh->positions.emplace_back(x, along * std::sin(slope), along * std::cos(slope));
            mesh->normals.push_back(up);
            mesh->uvs.emplace_back(static_cast<float>(ix), static_cast<float>(iz));
        }
    }
    const auto at = [cells](int ix, int iz) { return static_cast<std::uint32_t>(iz * (cells + 1) + ix); };
    for (int iz = 0; iz < cells; ++iz) {
        for (int ix = 0; ix < cells; ++ix) {
            // (x, z) → (x, z+1) → (x+1, z): cross(b - a, c - a) points up.
            mesh->indices.insert(mesh->indices.end(), {at(ix, iz), at(ix, iz + 1), at(ix + 1, iz)});
            mesh->indices.insert(mesh->indices.end(), {at(ix + 1, iz), at(ix, iz + 1), at(ix + 1, iz + 1)});
        }
    }
    mesh->submeshes.push_back({0, static_cast<std::uint32_t>(mesh->indices.size())});
    return mesh;
}

/// One quad (two triangles), the coarsest road.
inline std::shared_ptr<const engine::Mesh> quadRoad(float half, float slopeDegrees = 0.0f) {
    return gridRoad(half, 1, slopeDegrees);
}

}  // namespace physics_test
