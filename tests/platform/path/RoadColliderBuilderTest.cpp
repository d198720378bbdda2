/*
 * Checks the collision strip built along a road: its size and bounds on a straight path, its
 * output for a path without length, and its behaviour under a space matrix. Each test samples a
 * curve into a VertexPath, hands it to buildRoadCollider and inspects the returned mesh directly.
 * Facing is judged from index order alone, through faceNormal.
 */
#include "platform/path/RoadColliderBuilder.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/path/BezierPath.hpp"
#include "platform/path/VertexPath.hpp"

namespace {

using engine::BezierPath;
using engine::buildRoadCollider;
using engine::Mesh;
using engine::VertexPath;

// The cross product follows index order, so swapping two indices of a triangle flips its sign.
glm::vec3 faceNormal(const Mesh& m, std::size_t triangle) {
    const glm::vec3 a = m.positions[m.indices[3 * triangle]];
    const glm::vec3 b = m.positions[m.indices[3 * triangle + 1]];
    const glm::vec3 c = m.positions[m.indices[3 * triangle + 2]];
    return glm::cross(b - a, c - a);
}

TEST(RoadColliderBuilder, AStraightLevelRoadIsOnePairOfTrianglesPerSpanReachingPastBothEdges) {
    const VertexPath path(BezierPath({{0, 0, 0}, {0, 0, 30}}), {.spacing = 0.4f});
    const Mesh m = buildRoadCollider(path, {.width = 4.0f}, {.edgeMargin = 0.05f, .maxSpan = 12.0f});
    ASSERT_TRUE(m.isConsistent());
    // 30 units in spans of at most 12: three spans, from the road's first point to its last.
    EXPECT_EQ(m.triangleCount(), 6u);
    const auto b = m.bounds();
    // Half of the 4 width plus the 0.05 margin puts each edge 2.05 from the centre line.
    EXPECT_LT(glm::distance(b.min, glm::vec3(-2.05f, 0, 0)), 1e-4f);
    EXPECT_LT(glm::distance(b.max, glm::vec3(2.05f, 0, 30)), 1e-4f);
    for (std::size_t t = 0; t < m.triangleCount(); ++t) EXPECT_GT(faceNormal(m, t).y, 0.0f) << t;
}

TEST(RoadColliderBuilder, APathOfOnePointHasNoTriangles) {
    const Mesh m = buildRoadCollider(VertexPath(), {});
    EXPECT_TRUE(m.isConsistent());
    EXPECT_EQ(m.triangleCount(), 0u);
}

TEST(RoadColliderBuilder, SpaceMatrixMovesItAndKeepsItFacingUpEvenWhenMirrored) {
    const VertexPath path(BezierPath({{0, 0, 0}, {0, 0, 20}, {12, 0, 35}}));
    // A point (x, y, z) becomes (-x - 5, y - 1, z). Negating x reverses winding, so the facing
    // check below passes only if the triangles are wound the other way to compensate.
    const glm::mat4 toLocal = glm::scale(glm::translate(glm::mat4(1.0f), {-5, -1, 0}), {-1, 1, 1});
    const Mesh world = buildRoadCollider(path, {});
    const Mesh local = buildRoadCollider(path, {}, {}, toLocal);
    ASSERT_EQ(local.vertexCount(), world.vertexCount());
    for (std::size_t v = 0; v < world.vertexCount(); ++v) {
        ASSERT_LT(glm::distance(local.positions[v], glm::vec3(toLocal * glm::vec4(world.positions[v], 1.0f))), 1e-4f);
    }
    for (std::size_t t = 0; t < local.triangleCount(); ++t) EXPECT_GT(faceNormal(local, t).y, 0.0f) << t;
}

}  // namespace
