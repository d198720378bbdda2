#include "platform/path/RoadMeshBuilder.hpp"

#include <cstdint>
#include <vector>

#include "platform/path/RoadSection.hpp"

namespace engine {

namespace {

/// Appends one face strip: edge A (u = 0) and edge B (u = 1) at every section. Triangles are
/// (a0, a1, b0) and (b0, a1, b1), whose face normal is tangent x (B - A): the caller orders
/// A and B so that this points out of the road.
template <class EdgeA, class EdgeB, class Normal>
void addStrip(Mesh& m, const std::vector<RoadSection>& sections, EdgeA a, EdgeB b, Normal normal) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (const RoadSection& s : sections) {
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

}  // namespace

Mesh buildRoadMesh(const VertexPath& path, const RoadSettings& settings, const glm::mat4& toSpace) {
    const std::vector<RoadSection> sections = roadSections(path, sanitizedRoadSettings(settings));
    const std::size_t n = sections.size();
    Mesh m;
    m.positions.reserve(8 * n);
    m.normals.reserve(8 * n);
    m.uvs.reserve(8 * n);
    m.indices.reserve(n > 1 ? 24 * (n - 1) : 0);

    // tangent x right = up and tangent x up = -right pick each strip's edge order.
    addStrip(m, sections, [](const RoadSection& x) { return x.topLeft; }, [](const RoadSection& x) { return x.topRight; },
             [](const RoadSection& x) { return x.up; });
    const auto topCount = static_cast<std::uint32_t>(m.indices.size());
    addStrip(m, sections, [](const RoadSection& x) { return x.bottomRight; }, [](const RoadSection& x) { return x.bottomLeft; },
             [](const RoadSection& x) { return -x.up; });
    addStrip(m, sections, [](const RoadSection& x) { return x.topRight; }, [](const RoadSection& x) { return x.bottomRight; },
             [](const RoadSection& x) { return x.right; });
    addStrip(m, sections, [](const RoadSection& x) { return x.bottomLeft; }, [](const RoadSection& x) { return x.topLeft; },
             [](const RoadSection& x) { return -x.right; });
    const auto total = static_cast<std::uint32_t>(m.indices.size());
    m.submeshes = {SubMesh{0, topCount}, SubMesh{topCount, total - topCount}};
    moveMeshIntoSpace(m, toSpace);
    return m;
}

}  // namespace engine
