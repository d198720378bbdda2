#include "platform/path/RoadColliderBuilder.hpp"

#include <glm/geometric.hpp>
#include <glm/gtx/intersect.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/path/RoadSection.hpp"

namespace engine {

namespace {

RoadColliderSettings sanitized(RoadColliderSettings s) {
    const RoadColliderSettings d;
    if (!std::isfinite(s.heightTolerance) || s.heightTolerance < 0.0f) s.heightTolerance = d.heightTolerance;
    if (!std::isfinite(s.edgeMargin) || s.edgeMargin < 0.0f) s.edgeMargin = d.edgeMargin;
    if (!std::isfinite(s.maxSpan) || s.maxSpan <= 0.0f) s.maxSpan = d.maxSpan;
    return s;
}

/// A collider section: the shown section reaching `margin` further out on each side.
struct Edge {
    glm::vec3 left;
    glm::vec3 right;
};

Edge widened(const RoadSection& s, float margin) { return {s.topLeft - s.right * margin, s.topRight + s.right * margin}; }

/// The collider's height above `p` along `up` where the span a..b lies over it; false where the
/// span's two triangles (wound as the mesh's) leave `p` uncovered.
bool heightOver(const Edge& a, const Edge& b, glm::vec3 p, glm::vec3 up, float& height) {
    glm::vec2 bary;
    return glm::intersectRayTriangle(p, up, a.left, b.left, a.right, bary, height) ||
           glm::intersectRayTriangle(p, up, a.right, b.left, b.right, bary, height);
}

/// Whether the span a..b lies within the tolerance of the shown top at `p`, along `up`.
bool holds(const Edge& a, const Edge& b, glm::vec3 p, glm::vec3 up, float tolerance) {
    float height = 0.0f;
    return heightOver(a, b, p, up, height) && std::abs(height) <= tolerance;
}

/// Whether a span from section `first` to section `last` keeps the shown top within the
/// tolerance: at both edges and the centre of every section it skips, and half-way along each
/// of the shown rows it covers (the edges' and the rows' own diagonal), where two triangle
/// pairs that bend differently part most.
bool spanFits(const std::vector<RoadSection>& sections, std::size_t first, std::size_t last,
              const RoadColliderSettings& s) {
    const Edge a = widened(sections[first], s.edgeMargin);
    const Edge b = widened(sections[last], s.edgeMargin);
    // Half the tolerance where it is checked: between those points two surfaces that bend
    // differently part by more, never by twice as much.
    const float t = 0.5f * s.heightTolerance;
    for (std::size_t k = first; k < last; ++k) {
        const RoadSection& x = sections[k];
        const RoadSection& y = sections[k + 1];
        const glm::vec3 up = glm::normalize(x.up + y.up);
        if (!holds(a, b, (x.topLeft + y.topLeft) * 0.5f, up, t) || !holds(a, b, (x.topRight + y.topRight) * 0.5f, up, t) ||
            !holds(a, b, (x.topRight + y.topLeft) * 0.5f, up, t)) {
            return false;
        }
        if (k + 1 == last) break;
        for (const glm::vec3 p : {y.topLeft, (y.topLeft + y.topRight) * 0.5f, y.topRight}) {
            if (!holds(a, b, p, y.up, t)) return false;
        }
    }
    return true;
}

/// The last section a span from `first` may reach: the furthest within maxSpan that fits, found
/// by halving between the furthest the length allows and the next section (a span of one row
/// always fits: it is the shown row itself, widened). Whether a span fits hardly ever comes
/// back with a longer one, so halving finds the longest, at a handful of checks a span rather
/// than one per section.
std::size_t spanEnd(const std::vector<RoadSection>& sections, std::size_t first, const RoadColliderSettings& s) {
    std::size_t fits = first + 1;
    std::size_t fails = fits;
    while (fails + 1 < sections.size() && sections[fails + 1].distance - sections[first].distance <= s.maxSpan) ++fails;
    if (fails == fits || spanFits(sections, first, fails, s)) return fails;
    while (fails - fits > 1) {
        const std::size_t middle = fits + (fails - fits) / 2;
        (spanFits(sections, first, middle, s) ? fits : fails) = middle;
    }
    return fits;
}

/// Indices of the sections the collider keeps: the first, the last, and each one a span ends at.
std::vector<std::size_t> keptSections(const std::vector<RoadSection>& sections, const RoadColliderSettings& s) {
    std::vector<std::size_t> kept{0};
    for (std::size_t first = 0; first + 1 < sections.size(); first = kept.back()) kept.push_back(spanEnd(sections, first, s));
    return kept;
}

}  // namespace

Mesh buildRoadCollider(const VertexPath& path, const RoadSettings& road, const RoadColliderSettings& collider,
                       const glm::mat4& toSpace) {
    const RoadColliderSettings s = sanitized(collider);
    const std::vector<RoadSection> sections = roadSections(path, sanitizedRoadSettings(road));
    const std::vector<std::size_t> kept = keptSections(sections, s);
    Mesh m;
    m.positions.reserve(2 * kept.size());
    for (const std::size_t k : kept) {
        const Edge e = widened(sections[k], s.edgeMargin);
        m.positions.push_back(e.left);
        m.positions.push_back(e.right);
        m.normals.insert(m.normals.end(), 2, sections[k].up);
        m.uvs.emplace_back(0.0f, sections[k].v);
        m.uvs.emplace_back(1.0f, sections[k].v);
    }
    // The shown top's winding: (left0, left1, right0) and (right0, left1, right1) face up.
    for (std::uint32_t i = 0; i + 1 < kept.size(); ++i) {
        const std::uint32_t l0 = 2 * i, r0 = l0 + 1, l1 = l0 + 2, r1 = l0 + 3;
        m.indices.insert(m.indices.end(), {l0, l1, r0, r0, l1, r1});
    }
    m.submeshes = {SubMesh{0, static_cast<std::uint32_t>(m.indices.size())}};
    moveMeshIntoSpace(m, toSpace);
    return m;
}

}  // namespace engine
