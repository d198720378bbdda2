#include "platform/path/RoadMeshBuilder.hpp"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "platform/path/VertexPath.hpp"

namespace engine {

namespace {

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};

/// The road's cross-section at one path vertex.
struct Section {
    glm::vec3 topLeft;
    glm::vec3 topRight;
    glm::vec3 bottomLeft;
    glm::vec3 bottomRight;
    glm::vec3 right;
    glm::vec3 up;
    float v;
};

RoadSettings sanitized(RoadSettings s) {
    const RoadSettings d;
    if (!std::isfinite(s.width) || s.width <= 0.0f) s.width = d.width;
    if (!std::isfinite(s.thickness) || s.thickness < 0.0f) s.thickness = d.thickness;
    if (!std::isfinite(s.textureTiling)) s.textureTiling = d.textureTiling;
    return s;
}

std::vector<Section> sectionsOf(const VertexPath& path, const RoadSettings& s) {
    std::vector<Section> out(path.vertexCount());
    const float half = s.width * 0.5f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        glm::vec3 right = path.normal(i);
        glm::vec3 up = path.up(i);
        if (s.flattenSurface) {
            // The path's right is already horizontal; only the up axis changes.
            up = kWorldUp;
            const glm::vec3 r = glm::cross(kWorldUp, path.tangent(i));
            if (glm::length(r) > 1e-5f) right = glm::normalize(r);
        }
        const glm::vec3 c = path.point(i);
        Section& x = out[i];
        x.topLeft = c - right * half;
        x.topRight = c + right * half;
        x.bottomLeft = x.topLeft - up * s.thickness;
        x.bottomRight = x.topRight - up * s.thickness;
        x.right = right;
        x.up = up;
        x.v = path.distance(i) * s.textureTiling;
    }
    return out;
}

/// Appends one face strip: edge A (u = 0) and edge B (u = 1) at every section. Triangles are
/// (a0, a1, b0) and (b0, a1, b1), whose face normal is tangent x (B - A): the caller orders
/// A and B so that this points out of the road.
template <class EdgeA, class EdgeB, class Normal>
void addStrip(Mesh& m, const std::vector<Section>& sections, EdgeA a, EdgeB b, Normal normal) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (const Section& s : sections) {
        m.positions.push_back(a(s));
        m.positions.push_back(b(s));
        m.normals.push_back(normal(s));
        m.normals.push_back(normal(s));
        m.uvs.emplace_back(0.0f, s.v);
        m.uvs.emplace_back(1.0f, s.v);
    }
    for (std::uint32_t i = 0; i + 1 < sections.size(); ++i) {
        const std::uint32_t a0 = base + 2 * i, b0 = a0 + 1, a1 = a0 + 2, b1 = a0 + 3;
        m.indices.insert(m.indices.end(), {a0, a1, b0, b0, a1, b1});
    }
}

void moveIntoSpace(Mesh& m, const glm::mat4& toSpace) {
    if (toSpace == glm::mat4(1.0f)) return;
    const glm::mat3 linear(toSpace);
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    for (glm::vec3& p : m.positions) p = glm::vec3(toSpace * glm::vec4(p, 1.0f));
    for (glm::vec3& n : m.normals) n = glm::normalize(normalMatrix * n);
    // A mirroring matrix turns every triangle inside out; swapping two corners turns it back.
    if (glm::determinant(linear) < 0.0f) {
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

}  // namespace

Mesh buildRoadMesh(const VertexPath& path, const RoadSettings& settings, const glm::mat4& toSpace) {
    const RoadSettings s = sanitized(settings);
    const std::vector<Section> sections = sectionsOf(path, s);
    const std::size_t n = sections.size();
    Mesh m;
    m.positions.reserve(8 * n);
    m.normals.reserve(8 * n);
    m.uvs.reserve(8 * n);
    m.indices.reserve(n > 1 ? 24 * (n - 1) : 0);

    // tangent x right = up and tangent x up = -right pick each strip's edge order.
    addStrip(m, sections, [](const Section& x) { return x.topLeft; }, [](const Section& x) { return x.topRight; },
             [](const Section& x) { return x.up; });
    const auto topCount = static_cast<std::uint32_t>(m.indices.size());
    addStrip(m, sections, [](const Section& x) { return x.bottomRight; }, [](const Section& x) { return x.bottomLeft; },
             [](const Section& x) { return -x.up; });
    addStrip(m, sections, [](const Section& x) { return x.topRight; }, [](const Section& x) { return x.bottomRight; },
             [](const Section& x) { return x.right; });
    addStrip(m, sections, [](const Section& x) { return x.bottomLeft; }, [](const Section& x) { return x.topLeft; },
             [](const Section& x) { return -x.right; });
    const auto total = static_cast<std::uint32_t>(m.indices.size());
    m.submeshes = {SubMesh{0, topCount}, SubMesh{topCount, total - topCount}};
    moveIntoSpace(m, toSpace);
    return m;
}

}  // namespace engine
