// The spatial index must return the globally closest point, so it is checked against a scan of
// every segment on shapes where the nearest-by-index guess is wrong: a hairpin, a spiral whose
// turns stack, a self-crossing figure eight, random kinked paths.

#include "platform/path/VertexPath.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include <glm/geometric.hpp>

#include "SamplePaths.hpp"
#include "platform/path/BezierPath.hpp"

namespace {

using engine::BezierPath;
using engine::EndOfPathInstruction;
using engine::VertexPath;

/// Smallest distance from p to any segment of the path, by scanning them all.
float bruteForceDistance(const VertexPath& path, glm::vec3 p) {
    float best = glm::distance(path.point(0), p);
    for (std::size_t i = 0; i + 1 < path.vertexCount(); ++i) {
        const glm::vec3 a = path.point(i), b = path.point(i + 1);
        const glm::vec3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0.0f ? glm::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, glm::distance(a + ab * t, p));
    }
    return best;
}

/// Random points around the path's box: most near the road, some far outside it.
std::vector<glm::vec3> queryPoints(const VertexPath& path, unsigned seed) {
    glm::vec3 lo = path.point(0), hi = path.point(0);
    for (const glm::vec3& p : path.points()) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::normal_distribution<float> near(0.0f, 2.0f);
    std::vector<glm::vec3> out;
    for (int i = 0; i < 400; ++i) {
        const glm::vec3 onPath = path.pointAtDistance(unit(rng) * path.length(), EndOfPathInstruction::Stop);
        out.push_back(onPath + glm::vec3(near(rng), near(rng) * 0.3f, near(rng)));
    }
    for (int i = 0; i < 200; ++i) {
        const glm::vec3 f(unit(rng), unit(rng), unit(rng));
        out.push_back(glm::mix(lo - 15.0f, hi + 15.0f, f));
    }
    for (int i = 0; i < 20; ++i) out.push_back(glm::vec3(unit(rng) - 0.5f, unit(rng) - 0.5f, unit(rng) - 0.5f) * 2000.0f);
    return out;
}

class ClosestDistance : public ::testing::TestWithParam<path_test::NamedAnchors> {};

TEST_P(ClosestDistance, MatchesABruteForceScan) {
    const auto& sample = GetParam();
    const VertexPath path(BezierPath(sample.anchors, {.closed = sample.closed}));
    for (const glm::vec3 p : queryPoints(path, 1234u)) {
        const float expected = bruteForceDistance(path, p);
        const glm::vec3 closest = path.closestPointTo(p);
        const float tolerance = 1e-4f * std::max(1.0f, expected);
        ASSERT_NEAR(glm::distance(closest, p), expected, tolerance) << p.x << "," << p.y << "," << p.z;
        // The distance along the path names that same point.
        const float d = path.closestDistanceTo(p);
        ASSERT_GE(d, 0.0f);
        ASSERT_LE(d, path.length());
        ASSERT_NEAR(glm::distance(path.pointAtDistance(d, EndOfPathInstruction::Stop), p), expected, 2e-3f * std::max(1.0f, expected));
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ClosestDistance, ::testing::ValuesIn(path_test::curvyPaths()),
                         [](const auto& info) { return info.param.name; });

TEST(ClosestDistanceOnHairpin, PicksTheReturnLegBesideTheOutwardLeg) {
    // Out along x = 0, back along x = 2: a point at x = 1.6 belongs to the way back, which
    // comes more than 33 units later along the path.
    const VertexPath path{BezierPath(path_test::hairpin())};
    const glm::vec3 query{1.6f, 0.0f, 10.0f};
    const float d = path.closestDistanceTo(query);
    EXPECT_GT(d, 33.0f);
    EXPECT_LT(glm::distance(path.pointAtDistance(d, EndOfPathInstruction::Stop), query), 0.5f);
}

TEST(ClosestDistanceOnStraightPath, IsTheProjectionAndClampsAtTheEnds) {
    const VertexPath path(BezierPath({{0, 0, 0}, {0, 0, 50}}));
    EXPECT_NEAR(path.closestDistanceTo({3, 1, 17.5f}), 17.5f, 1e-4f);
    EXPECT_NEAR(path.closestDistanceTo({0, 0, -8}), 0.0f, 1e-6f);
    EXPECT_NEAR(path.closestDistanceTo({-2, 0, 90}), 50.0f, 1e-4f);
}

TEST(ClosestDistanceOnAnyPath, NonFinitePointsGiveTheStart) {
    const VertexPath path{BezierPath(path_test::winding())};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(path.closestDistanceTo({nan, 0, 0}), 0.0f);
    EXPECT_EQ(path.closestPointTo({0, std::numeric_limits<float>::infinity(), 0}), path.point(0));
}

}  // namespace
