// Cutting a mesh into fragments: how many, that together they hold every triangle of the
// original where it was in the world (winding too, mirrored or not), that each fragment is a
// closed shell, that fragments are patches of neighbours, and what bad meshes give.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "EffectsFixture.hpp"
#include "platform/core/Mesh.hpp"
#include "platform/effects/MeshShatter.hpp"
#include "platform/graphics/MeshBuilder.hpp"
#include "platform/graphics/Primitives.hpp"

namespace {

using effects_test::Triangle;
using engine::Mesh;
using engine::MeshFragment;
using engine::MeshShatter;

glm::mat4 placed(glm::vec3 position, glm::vec3 axis, float degrees, glm::vec3 scale) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(degrees), glm::normalize(axis));
    return glm::scale(m, scale);
}

/// The original's triangles in world space, wound as they should look from outside.
std::vector<Triangle> expectedSurface(const Mesh& mesh, const glm::mat4& toWorld) {
    auto out = effects_test::worldTriangles(mesh, toWorld);
    if (glm::determinant(glm::mat3(toWorld)) < 0.0f) {
        for (Triangle& t : out) std::swap(t[1], t[2]);
    }
    return out;
}

/// Every fragment's surface triangles, back in world space.
std::vector<Triangle> surfaceOf(const std::vector<MeshFragment>& fragments) {
    std::vector<Triangle> out;
    for (const MeshFragment& f : fragments) {
        const auto part = effects_test::worldTriangles(*f.mesh, glm::translate(glm::mat4(1.0f), f.centre), 0,
                                                       f.surfaceTriangles);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

/// A flat square of n × n quads in the XZ plane, facing up.
Mesh flatGrid(int n) {
    engine::MeshBuilder b;
    for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= n; ++j) b.vertex({static_cast<float>(i), 0.0f, static_cast<float>(j)}, {0, 1, 0}, {0, 0});
    }
    const auto at = [n](int i, int j) { return static_cast<std::uint32_t>(i * (n + 1) + j); };
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            b.triangle(at(i, j), at(i, j + 1), at(i + 1, j));
            b.triangle(at(i + 1, j), at(i, j + 1), at(i + 1, j + 1));
        }
    }
    return b.finish();
}

struct ShatterCase {
    std::string name;
    std::shared_ptr<const Mesh> mesh;
    glm::mat4 toWorld;
    int maxFragments;
    std::size_t fragments;
    friend void PrintTo(const ShatterCase& c, std::ostream* os) { *os << c.name; }
};

class ShatterCases : public ::testing::TestWithParam<ShatterCase> {};

TEST_P(ShatterCases, FragmentsHoldEveryTriangleWhereItWasInTheWorld) {
    const ShatterCase& c = GetParam();
    const auto fragments = MeshShatter::shatter(*c.mesh, c.toWorld, {.maxFragments = c.maxFragments});
    ASSERT_EQ(fragments.size(), c.fragments);
    for (const MeshFragment& f : fragments) {
        ASSERT_NE(f.mesh, nullptr);
        EXPECT_TRUE(f.mesh->isConsistent());
        ASSERT_EQ(f.mesh->submeshes.size(), 1u);
        EXPECT_GE(f.surfaceTriangles, 1u);
        // The shell adds a back for every surface triangle, plus walls.
        EXPECT_GE(f.mesh->triangleCount(), 2 * f.surfaceTriangles);
        for (const glm::vec3& n : f.mesh->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    }
    EXPECT_TRUE(effects_test::sameTriangles(surfaceOf(fragments), expectedSurface(*c.mesh, c.toWorld)));
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, ShatterCases,
    ::testing::Values(
        ShatterCase{"CubeOneFragmentPerTriangle", engine::Primitives::cube(), glm::mat4(1.0f), 24, 12},
        ShatterCase{"PlacedCube", engine::Primitives::cube(), placed({3, 1, -2}, {1, 2, 0}, 35, {0.35f, 4, 0.35f}), 5, 5},
        ShatterCase{"PlacedSphere", engine::Primitives::sphere(), placed({0, 2, 9}, {0, 1, 0}, 70, {2, 2, 2}), 24, 24},
        ShatterCase{"MirroredTorus", engine::Primitives::torus(), placed({1, 0, 0}, {0, 0, 1}, 20, {-1, 1, 1}), 16, 16},
        ShatterCase{"CappedAtTheLimit", engine::Primitives::sphere(), glm::mat4(1.0f), 100000, MeshShatter::fragmentLimit},
        ShatterCase{"AtLeastOne", engine::Primitives::cube(), glm::mat4(1.0f), 0, 1}),
    [](const auto& info) { return info.param.name; });

using Edge = std::array<long, 6>;

/// How often each directed edge of `mesh` is walked, ends rounded to 1e-4.
std::map<Edge, int> directedEdges(const Mesh& mesh) {
    const auto round = [](float v) { return std::lround(static_cast<double>(v) * 1e4); };
    std::map<Edge, int> uses;
    for (std::size_t t = 0; t < mesh.triangleCount(); ++t) {
        for (int i = 0; i < 3; ++i) {
            const glm::vec3 a = mesh.positions[mesh.indices[3 * t + i]];
            const glm::vec3 b = mesh.positions[mesh.indices[3 * t + (i + 1) % 3]];
            ++uses[{round(a.x), round(a.y), round(a.z), round(b.x), round(b.y), round(b.z)}];
        }
    }
    return uses;
}

TEST(MeshShatter, EveryFragmentOfAFlatSheetIsAClosedShellOfItsThickness) {
    const Mesh grid = flatGrid(8);
    const auto fragments = MeshShatter::shatter(grid, glm::mat4(1.0f), {.maxFragments = 8, .thickness = 0.1f});
    ASSERT_EQ(fragments.size(), 8u);
    for (const MeshFragment& f : fragments) {
        // Closed: every edge walked one way is walked back as often (no gap, no flap).
        auto edges = directedEdges(*f.mesh);
        for (const auto& [e, count] : edges) {
            const Edge back{e[3], e[4], e[5], e[0], e[1], e[2]};
            EXPECT_EQ(count, edges.contains(back) ? edges.at(back) : 0);
        }
        for (const glm::vec3& p : f.mesh->positions) {
            EXPECT_GE(p.y + f.centre.y, -0.1f - 1e-5f);
            EXPECT_LE(p.y + f.centre.y, 1e-5f);
        }
    }
}

TEST(MeshShatter, ZeroThicknessGivesTwoSidedShards) {
    const auto fragments = MeshShatter::shatter(flatGrid(4), glm::mat4(1.0f), {.maxFragments = 6, .thickness = 0.0f});
    ASSERT_EQ(fragments.size(), 6u);
    for (const MeshFragment& f : fragments) EXPECT_EQ(f.mesh->triangleCount(), 2 * f.surfaceTriangles);
}

TEST(MeshShatter, FragmentsArePatchesOfNeighbouringTrianglesOfLikeSize) {
    const auto sphere = engine::Primitives::sphere();  // radius 0.5
    const auto fragments = MeshShatter::shatter(*sphere, glm::mat4(1.0f), {.maxFragments = 24});
    ASSERT_EQ(fragments.size(), 24u);
    std::size_t largest = 0;
    for (const MeshFragment& f : fragments) {
        largest = std::max(largest, f.surfaceTriangles);
        // A 24th of a sphere is a cap about 0.2 across; triangles picked from all over would
        // reach across the whole sphere (1.0).
        float reach = 0.0f;
        for (std::size_t i = 0; i < 3 * f.surfaceTriangles; ++i) {
            reach = std::max(reach, glm::length(f.mesh->positions[f.mesh->indices[i]]));
        }
        EXPECT_LT(reach, 0.4f);
    }
    EXPECT_LE(largest, 3 * sphere->triangleCount() / 24);
}

TEST(MeshShatter, BadTrianglesAreLeftOutAndAnEmptyMeshGivesNothing) {
    EXPECT_TRUE(MeshShatter::shatter(Mesh{}, glm::mat4(1.0f)).empty());

    Mesh m;
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}};
    m.indices = {0, 1, 2,   // good
                 0, 1, 9,   // names a vertex that is not there
                 0, 1, 3};  // all on one line: no area
    const auto fragments = MeshShatter::shatter(m, glm::mat4(1.0f));  // no normals, no uvs either
    ASSERT_EQ(fragments.size(), 1u);
    EXPECT_EQ(fragments[0].surfaceTriangles, 1u);
    EXPECT_TRUE(fragments[0].mesh->isConsistent());

    m.indices = {0, 1, 3};
    EXPECT_TRUE(MeshShatter::shatter(m, glm::mat4(1.0f)).empty());
}

}  // namespace
