#include "platform/effects/MeshShatter.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "platform/core/Mesh.hpp"

namespace engine {

namespace {

struct WorldTriangle {
    std::array<glm::vec3, 3> positions;
    std::array<glm::vec2, 3> uvs;
    std::array<std::uint32_t, 3> corners;  // welded vertex ids: equal ids, equal positions
    std::array<bool, 3> open{true, true, true};  // edge i (corner i to i + 1) borders another patch
    glm::vec3 normal{0.0f};  // unit, out of the surface
    glm::vec3 centroid{0.0f};
};

/// Id per vertex such that vertices at the same position share one: meshes split vertices
/// along hard edges and seams, and a patch must still see two triangles there as neighbours.
std::vector<std::uint32_t> weldedIds(const std::vector<glm::vec3>& positions) {
    struct Hash {
        std::size_t operator()(const glm::vec3& p) const {
            const auto bits = [](float f) {
                f += 0.0f;  // -0 and +0 hash alike
                std::uint32_t word = 0;
                std::memcpy(&word, &f, sizeof word);  // not bit_cast: the browser build's library lacks it
                return static_cast<std::size_t>(word);
            };
            return bits(p.x) * 73856093u ^ bits(p.y) * 19349663u ^ bits(p.z) * 83492791u;
        }
    };
    std::unordered_map<glm::vec3, std::uint32_t, Hash> seen;
    seen.reserve(positions.size());
    std::vector<std::uint32_t> ids(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        ids[i] = seen.try_emplace(positions[i] + glm::vec3(0.0f), static_cast<std::uint32_t>(seen.size())).first->second;
    }
    return ids;
}

/// The mesh's usable triangles in world space, wound outward even under a mirroring transform.
std::vector<WorldTriangle> worldTriangles(const Mesh& mesh, const glm::mat4& toWorld) {
    // A mirroring transform turns the winding inside out; swapping two corners turns it back.
    const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0.0f;
    const bool hasUvs = mesh.uvs.size() == mesh.positions.size();
    const std::size_t vertexCount = mesh.positions.size();
    std::vector<glm::vec3> world(vertexCount);
    for (std::size_t i = 0; i < vertexCount; ++i) world[i] = glm::vec3(toWorld * glm::vec4(mesh.positions[i], 1.0f));
    const std::vector<std::uint32_t> ids = weldedIds(world);
    std::vector<WorldTriangle> out;
    out.reserve(mesh.triangleCount());
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        std::array<std::uint32_t, 3> corner{mesh.indices[t], mesh.indices[t + 1], mesh.indices[t + 2]};
        if (corner[0] >= vertexCount || corner[1] >= vertexCount || corner[2] >= vertexCount) continue;
        if (mirrored) std::swap(corner[1], corner[2]);
        WorldTriangle w;
        for (int i = 0; i < 3; ++i) {
            w.positions[i] = world[corner[i]];
            w.uvs[i] = hasUvs ? mesh.uvs[corner[i]] : glm::vec2(0.0f);
            w.corners[i] = ids[corner[i]];
        }
        const glm::vec3 n = glm::cross(w.positions[1] - w.positions[0], w.positions[2] - w.positions[0]);
        const float area2 = glm::length(n);
        if (!(area2 > 1e-12f)) continue;  // also drops NaN from a broken transform
        w.normal = n / area2;
        w.centroid = (w.positions[0] + w.positions[1] + w.positions[2]) / 3.0f;
        out.push_back(w);
    }
    return out;
}

float distance2(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

/// Patch index of every triangle, and the number of patches (at most `count`, every one used).
std::pair<std::vector<int>, int> groupNeighbours(const std::vector<WorldTriangle>& triangles, int count) {
    const std::size_t n = triangles.size();
    glm::vec3 middle{0.0f};
    for (const auto& t : triangles) middle += t.centroid;
    middle /= static_cast<float>(n);
    // The first seed is the triangle farthest out; each further seed is the triangle farthest
    // from every seed so far, so patches come out about the same size.
    std::size_t first = 0;
    for (std::size_t i = 1; i < n; ++i) {
        if (distance2(triangles[i].centroid, middle) > distance2(triangles[first].centroid, middle)) first = i;
    }
    std::vector<float> nearest(n);
    std::vector<int> group(n, 0);
    std::size_t farthest = 0;
    for (std::size_t i = 0; i < n; ++i) {
        nearest[i] = distance2(triangles[i].centroid, triangles[first].centroid);
        if (nearest[i] > nearest[farthest]) farthest = i;
    }
    int groups = 1;
    // Every centre already a seed: more patches would be empty.
    while (groups < count && nearest[farthest] > 0.0f) {
        const glm::vec3 seed = triangles[farthest].centroid;
        farthest = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const float d = distance2(triangles[i].centroid, seed);
            if (d < nearest[i]) {
                nearest[i] = d;
                group[i] = groups;
            }
            if (nearest[i] > nearest[farthest]) farthest = i;
        }
        ++groups;
    }
    return {std::move(group), groups};
}

/// Closes the edges two triangles of one patch share: they are inside the shell and need no
/// wall. One sort of every edge by its welded ends, so the cost stays O(t log t).
void markOpenEdges(std::vector<WorldTriangle>& triangles, const std::vector<int>& group) {
    struct EdgeUse {
        std::uint64_t ends;
        std::uint32_t triangle;
        std::uint32_t edge;
    };
    std::vector<EdgeUse> uses;
    uses.reserve(triangles.size() * 3);
    for (std::uint32_t t = 0; t < triangles.size(); ++t) {
        for (std::uint32_t e = 0; e < 3; ++e) {
            std::uint64_t a = triangles[t].corners[e];
            std::uint64_t b = triangles[t].corners[(e + 1) % 3];
            if (b < a) std::swap(a, b);
            uses.push_back({a << 32 | b, t, e});
        }
    }
    std::sort(uses.begin(), uses.end(), [](const EdgeUse& x, const EdgeUse& y) { return x.ends < y.ends; });
    for (std::size_t begin = 0; begin < uses.size();) {
        std::size_t end = begin + 1;
        while (end < uses.size() && uses[end].ends == uses[begin].ends) ++end;
        for (std::size_t i = begin; i < end; ++i) {
            for (std::size_t j = begin; j < end; ++j) {
                if (i != j && group[uses[i].triangle] == group[uses[j].triangle]) {
                    triangles[uses[i].triangle].open[uses[i].edge] = false;
                }
            }
        }
        begin = end;
    }
}

/// An empty mesh with room for its final size, so building a fragment allocates once.
Mesh reservedMesh(std::size_t vertices, std::size_t triangles) {
    Mesh mesh;
    mesh.positions.reserve(vertices);
    mesh.normals.reserve(vertices);
    mesh.uvs.reserve(vertices);
    mesh.indices.reserve(triangles * 3);
    return mesh;
}

std::uint32_t addVertex(Mesh& out, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    out.positions.push_back(p);
    out.normals.push_back(n);
    out.uvs.push_back(uv);
    return static_cast<std::uint32_t>(out.positions.size() - 1);
}

void addIndices(Mesh& out, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    out.indices.insert(out.indices.end(), {a, b, c});
}

void addTriangle(Mesh& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 normal,
                 const std::array<glm::vec2, 3>& uvs) {
    const std::uint32_t i = addVertex(out, a, normal, uvs[0]);
    addVertex(out, b, normal, uvs[1]);
    addVertex(out, c, normal, uvs[2]);
    addIndices(out, i, i + 1, i + 2);
}

/// The side wall under the open edge a→b of a surface triangle with normal `n`.
void addWall(Mesh& out, glm::vec3 a, glm::vec3 b, glm::vec3 n, float thickness) {
    const glm::vec3 outward = glm::normalize(glm::cross(b - a, n));
    const glm::vec2 uv{0.0f};
    const std::uint32_t i = addVertex(out, a, outward, uv);
    addVertex(out, b, outward, uv);
    addVertex(out, b - n * thickness, outward, uv);
    addVertex(out, a - n * thickness, outward, uv);
    addIndices(out, i, i + 2, i + 1);
    addIndices(out, i, i + 3, i + 2);
}

MeshFragment buildFragment(const std::vector<const WorldTriangle*>& patch, float thickness) {
    MeshFragment fragment;
    for (const WorldTriangle* t : patch) fragment.centre += t->centroid;
    fragment.centre /= static_cast<float>(patch.size());
    const glm::vec3 c = fragment.centre;

    std::size_t walls = 0;
    if (thickness > 0.0f) {
        for (const WorldTriangle* t : patch) walls += static_cast<std::size_t>(std::count(t->open.begin(), t->open.end(), true));
    }
    Mesh out = reservedMesh(6 * patch.size() + 4 * walls, 2 * patch.size() + 2 * walls);
    for (const WorldTriangle* t : patch) {
        addTriangle(out, t->positions[0] - c, t->positions[1] - c, t->positions[2] - c, t->normal, t->uvs);
    }
    for (const WorldTriangle* t : patch) {
        const glm::vec3 back = t->normal * thickness + c;
        addTriangle(out, t->positions[0] - back, t->positions[2] - back, t->positions[1] - back, -t->normal,
                    {t->uvs[0], t->uvs[2], t->uvs[1]});
    }
    if (walls > 0) {
        for (const WorldTriangle* t : patch) {
            for (int i = 0; i < 3; ++i) {
                if (t->open[i]) addWall(out, t->positions[i] - c, t->positions[(i + 1) % 3] - c, t->normal, thickness);
            }
        }
    }
    fragment.surfaceTriangles = patch.size();
    out.submeshes = {SubMesh{0, static_cast<std::uint32_t>(out.indices.size())}};
    fragment.mesh = std::make_shared<const Mesh>(std::move(out));
    return fragment;
}

}  // namespace

std::vector<MeshFragment> MeshShatter::shatter(const Mesh& mesh, const glm::mat4& toWorld,
                                               const MeshShatterSettings& settings) {
    std::vector<WorldTriangle> triangles = worldTriangles(mesh, toWorld);
    if (triangles.empty()) return {};
    const int wanted = std::clamp(settings.maxFragments, 1, fragmentLimit);
    const int count = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(wanted), triangles.size()));
    const auto [group, groups] = groupNeighbours(triangles, count);
    const float thickness = std::max(0.0f, settings.thickness);
    if (thickness > 0.0f) markOpenEdges(triangles, group);

    std::vector<std::vector<const WorldTriangle*>> patches(static_cast<std::size_t>(groups));
    for (std::size_t i = 0; i < triangles.size(); ++i) patches[static_cast<std::size_t>(group[i])].push_back(&triangles[i]);
    std::vector<MeshFragment> fragments;
    fragments.reserve(patches.size());
    for (const auto& patch : patches) fragments.push_back(buildFragment(patch, thickness));
    return fragments;
}

}  // namespace engine
