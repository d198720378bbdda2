// The built-in meshes: closed (every edge met by exactly two triangles, in opposite
// directions), wound outwards, with outward unit normals, volumes and bounds as their
// settings say, UVs in range, and shared per settings.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/core/Mesh.hpp"
#include "platform/graphics/Primitives.hpp"

namespace {

using engine::Mesh;
using engine::Primitives;
constexpr float pi = std::numbers::pi_v<float>;

/// A point inside the shape that each surface point's normal must face away from.
using CentreOf = std::function<glm::vec3(glm::vec3 position)>;

struct ShapeCase {
    std::string name;
    std::function<std::shared_ptr<const Mesh>()> make;
    CentreOf centre;
    float volume;
    glm::vec3 boundsMin;
    glm::vec3 boundsMax;
};

glm::vec3 origin(glm::vec3) { return glm::vec3(0.0f); }

/// Nearest point of a vertical segment from -half to +half (capsules and cylinders).
CentreOf axisSegment(float half) {
    return [half](glm::vec3 p) { return glm::vec3(0.0f, std::clamp(p.y, -half, half), 0.0f); };
}

/// The middle of the tube nearest to `p` (a torus' normals face away from it, not the origin).
CentreOf tubeCentre(float majorRadius) {
    return [majorRadius](glm::vec3 p) { return majorRadius * glm::normalize(glm::vec3(p.x, 0.0f, p.z)); };
}

std::vector<ShapeCase> shapes() {
    using namespace engine;
    return {
        {"cube", [] { return Primitives::cube(); }, origin, 1.0f, glm::vec3(-0.5f), glm::vec3(0.5f)},
        {"cube 2x1x0.5", [] { return Primitives::cube({.size = {2, 1, 0.5f}}); }, origin, 1.0f, {-1, -0.5f, -0.25f}, {1, 0.5f, 0.25f}},
        {"sphere", [] { return Primitives::sphere(); }, origin, 4.0f / 3.0f * pi * 0.125f, glm::vec3(-0.5f), glm::vec3(0.5f)},
        // Odd rings: no ring on the equator, so the widest ring is at 72 degrees from the pole.
        {"sphere odd rings", [] { return Primitives::sphere({.radius = 1, .segments = 8, .rings = 5}); }, origin, 0.0f, {-0.951057f, -1, -0.951057f}, {0.951057f, 1, 0.951057f}},
        {"cylinder", [] { return Primitives::cylinder(); }, axisSegment(0.9f), pi * 0.25f * 2.0f, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"capsule", [] { return Primitives::capsule(); }, axisSegment(0.5f), pi * 0.25f + 4.0f / 3.0f * pi * 0.125f, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"capsule without straight part", [] { return Primitives::capsule({.radius = 0.5f, .height = 1.0f}); }, origin, 4.0f / 3.0f * pi * 0.125f, glm::vec3(-0.5f), glm::vec3(0.5f)},
        {"cone", [] { return Primitives::cone(); }, [](glm::vec3) { return glm::vec3(0, -0.25f, 0); }, pi * 0.25f / 3.0f, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        // Three segments: a triangular pyramid, exact volume base × height / 3.
        {"three-sided cone", [] { return Primitives::cone({.segments = 3}); }, [](glm::vec3) { return glm::vec3(0, -0.4f, 0); },
         3.0f * std::sqrt(3.0f) / 4.0f * 0.25f / 3.0f, {-0.4330127f, -0.5f, -0.25f}, {0.4330127f, 0.5f, 0.5f}},
        {"torus", [] { return Primitives::torus(); }, tubeCentre(0.375f), 2.0f * pi * pi * 0.375f * 0.125f * 0.125f, {-0.5f, -0.125f, -0.5f}, {0.5f, 0.125f, 0.5f}},
    };
}

using WeldedKey = std::tuple<long, long, long>;

WeldedKey weld(glm::vec3 p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

glm::vec3 faceCross(const Mesh& m, std::size_t t) {
    const glm::vec3 a = m.positions[m.indices[3 * t]];
    return glm::cross(m.positions[m.indices[3 * t + 1]] - a, m.positions[m.indices[3 * t + 2]] - a);
}

void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }

class PrimitiveShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveShape, ArraysAgreeAndOneSubmeshCoversEveryTriangle) {
    const auto mesh = GetParam().make();
    ASSERT_TRUE(mesh->isConsistent());
    ASSERT_GT(mesh->triangleCount(), 0u);
    ASSERT_EQ(mesh->submeshes.size(), 1u);
    EXPECT_EQ(mesh->submeshes[0].firstIndex, 0u);
    EXPECT_EQ(mesh->submeshes[0].indexCount, mesh->indices.size());
}

TEST_P(PrimitiveShape, IsClosedWithEveryEdgeMetOnceEachWay) {
    const auto mesh = GetParam().make();
    std::map<std::pair<WeldedKey, WeldedKey>, int> directed;
    for (std::size_t t = 0; t < mesh->triangleCount(); ++t) {
        ASSERT_GT(glm::length(faceCross(*mesh, t)), 1e-9f) << "degenerate triangle " << t;
        for (int e = 0; e < 3; ++e) {
            const auto from = weld(mesh->positions[mesh->indices[3 * t + e]]);
            const auto to = weld(mesh->positions[mesh->indices[3 * t + (e + 1) % 3]]);
            ++directed[{from, to}];
        }
    }
    // Once each way means two triangles share the edge and are wound the same way round.
    for (const auto& [edge, count] : directed) {
        ASSERT_EQ(count, 1) << "edge used twice in one direction";
        ASSERT_EQ(directed.count({edge.second, edge.first}), 1u) << "open edge";
    }
}

TEST_P(PrimitiveShape, FacesAndNormalsPointOutwards) {
    const ShapeCase& shape = GetParam();
    const auto mesh = shape.make();
    for (std::size_t v = 0; v < mesh->vertexCount(); ++v) {
        const glm::vec3 p = mesh->positions[v];
        const glm::vec3 n = mesh->normals[v];
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f) << "vertex " << v;
        EXPECT_GT(glm::dot(n, p - shape.centre(p)), 0.0f) << "vertex " << v;
    }
    for (std::size_t t = 0; t < mesh->triangleCount(); ++t) {
        const glm::vec3 face = faceCross(*mesh, t);
        for (int k = 0; k < 3; ++k) {
            EXPECT_GT(glm::dot(face, mesh->normals[mesh->indices[3 * t + k]]), 0.0f) << "triangle " << t;
        }
    }
}

TEST_P(PrimitiveShape, EnclosesItsVolumeWithinItsBounds) {
    const ShapeCase& shape = GetParam();
    const auto mesh = shape.make();
    // Divergence theorem: the sum of signed tetrahedra is the volume only for a closed,
    // outward-wound surface.
    float volume = 0.0f;
    for (std::size_t t = 0; t < mesh->triangleCount(); ++t) {
        const glm::vec3 a = mesh->positions[mesh->indices[3 * t]];
        volume += glm::dot(a, faceCross(*mesh, t)) / 6.0f;
    }
    if (shape.volume > 0.0f) {
        EXPECT_NEAR(volume, shape.volume, 0.06f * shape.volume);
    }
    EXPECT_GT(volume, 0.0f);
    const engine::MeshBounds b = mesh->bounds();
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(b.min[axis], shape.boundsMin[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(b.max[axis], shape.boundsMax[axis], 1e-4f) << "axis " << axis;
    }
}

TEST_P(PrimitiveShape, UvsLieInTheUnitSquare) {
    const auto mesh = GetParam().make();
    for (const glm::vec2& uv : mesh->uvs) {
        EXPECT_GE(uv.x, -1e-5f);
        EXPECT_LE(uv.x, 1.0f + 1e-5f);
        EXPECT_GE(uv.y, -1e-5f);
        EXPECT_LE(uv.y, 1.0f + 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveShape, ::testing::ValuesIn(shapes()), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
});

TEST(Primitives, AreSharedPerSettings) {
    EXPECT_EQ(Primitives::sphere().get(), Primitives::sphere({.radius = 0.5f}).get());
    EXPECT_EQ(Primitives::cube().get(), Primitives::ofType(engine::PrimitiveType::Cube).get());
    EXPECT_NE(Primitives::sphere().get(), Primitives::sphere({.radius = 0.25f}).get());
    EXPECT_NE(Primitives::torus().get(), Primitives::torus({.sides = 8}).get());
}

TEST(Primitives, ClampTessellationCounts) {
    // Two segments would make a flat, zero-volume shape; the count is raised to three.
    const auto flat = Primitives::cylinder({.segments = 2});
    EXPECT_EQ(flat.get(), Primitives::cylinder({.segments = 3}).get());
}

TEST(Primitives, KnowTheirNames) {
    engine::PrimitiveType type = engine::PrimitiveType::Cube;
    EXPECT_TRUE(Primitives::typeNamed("torus", type));
    EXPECT_EQ(type, engine::PrimitiveType::Torus);
    EXPECT_FALSE(Primitives::typeNamed("teapot", type));
    EXPECT_FALSE(Primitives::typeNamed("Sphere", type));
    EXPECT_EQ(type, engine::PrimitiveType::Torus);
}

}  // namespace
