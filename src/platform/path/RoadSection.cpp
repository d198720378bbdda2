/*
 * Cleans road settings, works out the road's cross-section at each path vertex and moves a
 * finished mesh into another space. The settings must go through sanitizedRoadSettings first:
 * roadWidthAt relies on width points in order of distance, and roadSections checks no value
 * itself.
 */
#include "platform/path/RoadSection.hpp"

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "platform/core/Mesh.hpp"
#include "platform/path/VertexPath.hpp"

namespace engine {

namespace {

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};

}  // namespace

RoadSettings sanitizedRoadSettings(RoadSettings s) {
    const RoadSettings d;
    if (!std::isfinite(s.width) || s.width <= 0.0f) s.width = d.width;
    if (!std::isfinite(s.thickness) || s.thickness < 0.0f) s.thickness = d.thickness;
    if (!std::isfinite(s.textureTiling)) s.textureTiling = d.textureTiling;
    std::vector<glm::vec2> widths;
    for (const glm::vec2& w : s.widths) {
        const bool usable = std::isfinite(w.x) && std::isfinite(w.y) && w.y > 0.0f;
        // Comparing with the last point kept, not the last one read, means a dropped point can't
        // push out those after it. Equal distances pass, which allows a sudden step in width.
        if (usable && (widths.empty() || w.x >= widths.back().x)) widths.push_back(w);
    }
    s.widths = std::move(widths);
    return s;
}

float roadWidthAt(const RoadSettings& s, float distance) {
    if (s.widths.empty()) return s.width;
    if (distance <= s.widths.front().x) return s.widths.front().y;
    for (std::size_t i = 1; i < s.widths.size(); ++i) {
        const glm::vec2 a = s.widths[i - 1];
        const glm::vec2 b = s.widths[i];
        if (distance > b.x) continue;
        // Halfway between (0, 4) and (10, 6), at distance 5, this gives 4 + 2 * 5 / 10 = 5.
        return b.x > a.x ? a.y + (b.y - a.y) * (distance - a.x) / (b.x - a.x) : b.y;
    }
    return s.widths.back().y;
}

std::vector<RoadSection> roadSections(const VertexPath& path, const RoadSettings& s) {
    std::vector<RoadSection> out(path.vertexCount());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float half = roadWidthAt(s, path.distance(i)) * 0.5f;
        glm::vec3 right = path.normal(i);
        glm::vec3 up = path.up(i);
        if (s.flattenSurface) {
            // The path's right is already horizontal; only the up axis changes.
            up = kWorldUp;
            // On a near-vertical stretch this cross product is almost zero and has no usable
            // direction, so the path's own normal stays as right.
            const glm::vec3 r = glm::cross(kWorldUp, path.tangent(i));
            if (glm::length(r) > 1e-5f) right = glm::normalize(r);
        }
        const glm::vec3 c = path.point(i);
        RoadSection& x = out[i];
        x.topLeft = c - right * half;
        x.topRight = c + right * half;
        x.bottomLeft = x.topLeft - up * s.thickness;
        x.bottomRight = x.topRight - up * s.thickness;
        x.right = right;
        x.up = up;
        x.distance = path.distance(i);
        x.v = x.distance * s.textureTiling;
    }
    return out;
}

void moveMeshIntoSpace(Mesh& m, const glm::mat4& toSpace) {
    if (toSpace == glm::mat4(1.0f)) return;
    const glm::mat3 linear(toSpace);
    // The inverse transpose keeps normals perpendicular under uneven scale. Scaling x by 2 turns
    // the surface direction (1, -1, 0) into (2, -1, 0) and its normal (1, 1, 0) into (0.5, 1, 0),
    // whose dot product is still 0.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    for (glm::vec3& p : m.positions) p = glm::vec3(toSpace * glm::vec4(p, 1.0f));
    for (glm::vec3& n : m.normals) n = glm::normalize(normalMatrix * n);
    // A mirroring matrix turns every triangle inside out; swapping two corners turns it back.
    if (glm::determinant(linear) < 0.0f) {
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

}  // namespace engine
