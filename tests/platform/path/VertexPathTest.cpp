/*
 * Checks VertexPath, which turns a Bezier curve or a plain polyline into vertices with cumulative
 * distances and frames, and answers queries by distance or by nearest point. Simple shapes with
 * known answers pin down exact positions, rotations and end rules. The shared curvy shapes, some
 * of them closed, test properties that must hold on any path, such as spacing, smooth movement and
 * orthonormal frames. Degenerate anchors and bad settings are fed in as well, since queries must
 * still return finite values.
 */
#include "platform/path/VertexPath.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "SamplePaths.hpp"
#include "platform/path/BezierPath.hpp"

namespace {

using engine::BezierPath;
using engine::BezierPathSettings;
using engine::EndOfPathInstruction;
using engine::VertexPath;
using engine::VertexPathSettings;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Shortcut from anchors to vertices. The curve gets only the closed flag, while sampling density
// comes from the separate path settings.
VertexPath sampled(const std::vector<glm::vec3>& anchors, bool closed = false, VertexPathSettings s = {}) {
    return VertexPath(BezierPath(anchors, BezierPathSettings{.closed = closed}), s);
}

/// Same rotation, allowing for q and -q.
float rotationGap(glm::quat a, glm::quat b) { return 1.0f - std::abs(glm::dot(a, b)); }

/// Arc length of the curve itself, from a very fine polyline.
double denseLength(const BezierPath& path) {
    // Summed in double because 20000 tiny steps per segment would pile up rounding error in a
    // float, blurring the reference that the sampled length is compared with.
    double sum = 0.0;
    for (std::size_t s = 0; s < path.segmentCount(); ++s) {
        glm::dvec3 prev(BezierPath::evaluate(path.segment(s), 0.0f));
        for (int k = 1; k <= 20000; ++k) {
            const glm::dvec3 p(BezierPath::evaluate(path.segment(s), static_cast<float>(k) / 20000.0f));
            sum += glm::distance(prev, p);
            prev = p;
        }
    }
    return sum;
}

TEST(VertexPath, StraightPathPointsAreExactAtAnyDistance) {
    // Unevenly spaced collinear anchors: the curve's speed varies, the sampled line must not.
    const VertexPath path = sampled({{0, 0, 0}, {0, 0, 10}, {0, 0, 30}});
    EXPECT_NEAR(path.length(), 30.0f, 1e-4f);
    for (float d : {0.0f, 0.1f, 3.33f, 10.0f, 17.25f, 29.9f, 30.0f}) {
        const glm::vec3 p = path.pointAtDistance(d, EndOfPathInstruction::Stop);
        EXPECT_NEAR(p.z, d, 1e-4f) << d;
        // The line runs along Z, so the length of (x, y) is the distance by which the point strays
        // from it.
        EXPECT_NEAR(glm::length(glm::vec2(p.x, p.y)), 0.0f, 1e-6f) << d;
    }
}

TEST(VertexPath, RotationOnStraightPathsMatchesTheEngineLookRotation) {
    // +Z forward, +X right, +Y up: the frame Transform::lookAt gives an object facing along the road.
    for (const glm::vec3 dir : {glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(0, 0, -1), glm::vec3(-1, 0, 0),
                                glm::normalize(glm::vec3(1, 0, 1)), glm::normalize(glm::vec3(-3, 0, 4))}) {
        const VertexPath path = sampled({glm::vec3(2, 1, 3), glm::vec3(2, 1, 3) + dir * 20.0f});
        // The left-handed variant maps +Z onto dir; the right-handed one would map -Z onto it and
        // give a rotation facing backwards.
        const glm::quat expected = glm::quatLookAtLH(dir, glm::vec3(0, 1, 0));
        for (float d : {0.0f, 7.5f, 20.0f}) {
            const glm::quat q = path.rotationAtDistance(d, EndOfPathInstruction::Stop);
            EXPECT_LT(rotationGap(q, expected), 1e-6f) << dir.x << "," << dir.z << " at " << d;
            // Right is up cross forward in this frame: for forward (0, 0, 1) it gives (1, 0, 0).
            EXPECT_LT(glm::distance(q * glm::vec3(1, 0, 0), glm::cross(glm::vec3(0, 1, 0), dir)), 1e-5f);
            EXPECT_LT(glm::distance(path.directionAtDistance(d), dir), 1e-5f);
        }
    }
}

// One distance, the rule for distances past the ends, and the Z it must land on.
struct EndRuleCase {
    float distance;
    EndOfPathInstruction rule;
    float expectedZ;
};

void PrintTo(const EndRuleCase& c, std::ostream* os) {
    *os << c.distance << " under rule " << static_cast<int>(c.rule) << " -> " << c.expectedZ;
}

std::string endRuleName(const ::testing::TestParamInfo<EndRuleCase>& info) {
    // Indexed by the enum's numeric value, so the order here must match EndOfPathInstruction. The
    // index keeps names unique, and the distance is left out because test names cannot contain a
    // minus sign or a point.
    static const char* const rules[] = {"Loop", "Reverse", "Stop"};
    return std::string(rules[static_cast<int>(info.param.rule)]) + "_" + std::to_string(info.index);
}

class VertexPathEndRule : public ::testing::TestWithParam<EndRuleCase> {};

// The path starts at the origin and runs along +Z, so distance and Z are the same number and one
// expected value serves both queries.
TEST_P(VertexPathEndRule, MapsDistancesBeyondTheEnds) {
    const auto [d, rule, z] = GetParam();
    const VertexPath path = sampled({{0, 0, 0}, {0, 0, 10}});  // length 10 along +Z
    EXPECT_NEAR(path.pointAtDistance(d, rule).z, z, 1e-4f);
    EXPECT_NEAR(path.resolveDistance(d, rule), z, 1e-4f);
}

// On a length of 10, Loop wraps: -23 plus three lengths is 7, and exactly 10 becomes 0. Reverse
// folds with a period of 20: 17 becomes 20 - 17 = 3, 25 becomes 25 - 20 = 5, and -13 mirrors to 13
// and then to 7, while 10 stays 10. Stop clamps, so positive infinity gives 10. NaN gives 0 under
// each rule, as does infinity under Loop.
INSTANTIATE_TEST_SUITE_P(
    Table, VertexPathEndRule,
    ::testing::Values(EndRuleCase{4.0f, EndOfPathInstruction::Loop, 4.0f}, EndRuleCase{12.0f, EndOfPathInstruction::Loop, 2.0f},
                      EndRuleCase{25.0f, EndOfPathInstruction::Loop, 5.0f}, EndRuleCase{-3.0f, EndOfPathInstruction::Loop, 7.0f},
                      EndRuleCase{-23.0f, EndOfPathInstruction::Loop, 7.0f}, EndRuleCase{10.0f, EndOfPathInstruction::Loop, 0.0f},
                      EndRuleCase{12.0f, EndOfPathInstruction::Reverse, 8.0f}, EndRuleCase{17.0f, EndOfPathInstruction::Reverse, 3.0f},
                      EndRuleCase{25.0f, EndOfPathInstruction::Reverse, 5.0f}, EndRuleCase{-3.0f, EndOfPathInstruction::Reverse, 3.0f},
                      EndRuleCase{-13.0f, EndOfPathInstruction::Reverse, 7.0f}, EndRuleCase{10.0f, EndOfPathInstruction::Reverse, 10.0f},
                      EndRuleCase{12.0f, EndOfPathInstruction::Stop, 10.0f}, EndRuleCase{-3.0f, EndOfPathInstruction::Stop, 0.0f},
                      EndRuleCase{6.5f, EndOfPathInstruction::Stop, 6.5f}, EndRuleCase{kInf, EndOfPathInstruction::Stop, 10.0f},
                      EndRuleCase{kInf, EndOfPathInstruction::Loop, 0.0f}, EndRuleCase{kNaN, EndOfPathInstruction::Loop, 0.0f},
                      EndRuleCase{kNaN, EndOfPathInstruction::Reverse, 0.0f}, EndRuleCase{kNaN, EndOfPathInstruction::Stop, 0.0f}),
    endRuleName);

TEST(VertexPath, LengthMatchesADenseSamplingOfTheCurve) {
    for (const auto& sample : path_test::curvyPaths()) {
        SCOPED_TRACE(sample.name);
        const BezierPath curve(sample.anchors, {.closed = sample.closed});
        const VertexPath path(curve);
        const double reference = denseLength(curve);
        // The tolerance is relative, 0.05 percent of the length. Chords between vertices cut
        // corners, so a sampled length tends to fall slightly short of the curve.
        EXPECT_NEAR(path.length(), reference, reference * 5e-4);
    }
}

TEST(VertexPath, SampledLengthIsTheBuiltPathsLengthToTheBit) {
    // The level check measures roads this way and the scene builds them the other: a road one
    // ulp shorter in one would let an obstacle pass the check and stand past the finish.
    const std::vector<VertexPathSettings> settings = {{}, {.spacing = 2.0f}, {.spacing = 0.05f, .maxAngleDegrees = 1.0f},
                                                      {.spacing = kNaN, .maxAngleDegrees = -1.0f}};
    // A single anchor is added so that the zero-length case is compared too. The last settings
    // entry is invalid on purpose: both routes must replace bad values in the same way.
    auto paths = path_test::curvyPaths();
    paths.push_back({"one anchor", {{3, 1, 2}}});
    for (const auto& sample : paths) {
        for (const VertexPathSettings& s : settings) {
            SCOPED_TRACE(sample.name + " spacing " + std::to_string(s.spacing));
            const BezierPath curve(sample.anchors, {.closed = sample.closed});
            // EXPECT_EQ compares floats exactly, so both routes have to add the same numbers in
            // the same order; a near match is a failure.
            EXPECT_EQ(VertexPath::sampledLength(curve, s), VertexPath(curve, s).length());
        }
    }
}

TEST(VertexPath, VerticesAreCloseAndTurnLittleBetweenNeighbours) {
    const VertexPathSettings settings{.spacing = 0.5f, .maxAngleDegrees = 4.0f};
    for (const auto& sample : path_test::curvyPaths()) {
        SCOPED_TRACE(sample.name);
        const VertexPath path = sampled(sample.anchors, sample.closed, settings);
        for (std::size_t i = 1; i < path.vertexCount(); ++i) {
            // The factor 1.001 absorbs rounding in vertex positions; the spacing is an upper
            // limit, and bends may place vertices closer.
            EXPECT_LE(glm::distance(path.point(i - 1), path.point(i)), 0.5f * 1.001f) << i;
            // Rounding can push the dot product of two unit vectors just above 1, where acos
            // returns NaN; the min prevents that.
            const float turn = glm::degrees(std::acos(std::min(1.0f, glm::dot(path.tangent(i - 1), path.tangent(i)))));
            // Looser than the 4 degrees asked for, so the tangents at neighbouring vertices may
            // differ by somewhat more than the sampling limit.
            EXPECT_LE(turn, 6.0f) << i;
        }
    }
}

TEST(VertexPath, PointAtDistanceMovesSmoothlyWithoutSnappingToVertices) {
    for (const auto& sample : path_test::curvyPaths()) {
        SCOPED_TRACE(sample.name);
        const VertexPath path = sampled(sample.anchors, sample.closed);
        // Far smaller than the vertex spacing, so many steps fall between two vertices. Snapping
        // would show up as steps of zero followed by a jump, and the two asserts below catch one
        // each.
        const float step = 0.01f;
        glm::vec3 prev = path.pointAtDistance(0.0f, EndOfPathInstruction::Stop);
        for (float d = step; d < path.length(); d += step) {
            const glm::vec3 p = path.pointAtDistance(d, EndOfPathInstruction::Stop);
            ASSERT_LE(glm::distance(prev, p), step + 1e-3f) << d;
            ASSERT_GT(glm::distance(prev, p), step * 0.5f) << d;
            prev = p;
        }
    }
}

TEST(VertexPath, FramesAreOrthonormalWithAHorizontalRightAxis) {
    auto shapes = path_test::curvyPaths();
    // This shape begins vertically, where forward is parallel to world up and their cross product
    // cannot supply a right axis.
    shapes.push_back({"climbsStraightUp", {{0, 0, 0}, {0, 10, 0}, {5, 12, 0}, {5, 12, 8}}});
    for (const auto& sample : shapes) {
        SCOPED_TRACE(sample.name);
        const VertexPath path = sampled(sample.anchors, sample.closed);
        for (std::size_t i = 0; i < path.vertexCount(); ++i) {
            const glm::vec3 t = path.tangent(i), n = path.normal(i), u = path.up(i);
            ASSERT_NEAR(glm::length(t), 1.0f, 1e-4f);
            ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
            ASSERT_NEAR(glm::dot(t, n), 0.0f, 1e-4f);
            // Within about 2.6 degrees of vertical the horizontal requirement is dropped; the unit
            // length and right angle checks still apply there.
            if (std::abs(t.y) < 0.999f) {
                ASSERT_NEAR(n.y, 0.0f, 1e-4f) << i;
            }
            // The rotation must agree with the stored axes: local Z is the tangent, local X the
            // normal and local Y the up vector. The normal is therefore the road's right side, not
            // its upward direction.
            const glm::quat q = path.rotation(i);
            ASSERT_LT(glm::distance(q * glm::vec3(0, 0, 1), t), 1e-4f);
            ASSERT_LT(glm::distance(q * glm::vec3(1, 0, 0), n), 1e-4f);
            ASSERT_LT(glm::distance(q * glm::vec3(0, 1, 0), u), 1e-4f);
        }
    }
}

TEST(VertexPath, ClosedLoopEndsWhereItStarts) {
    const std::vector<glm::vec3> square{{0, 0, 0}, {20, 0, 0}, {20, 0, 20}, {0, 0, 20}};
    const VertexPath path = sampled(square, true);
    ASSERT_TRUE(path.isClosed());
    // A loose floor: the straight perimeter is 80, and a curve between two anchors cannot be
    // shorter than the 20 units separating them.
    EXPECT_GT(path.length(), 60.0f);
    EXPECT_EQ(path.point(0), square[0]);
    // A closed path repeats its first point as its last vertex, so the closing stretch has a real
    // end and a distance of its own.
    EXPECT_EQ(path.point(path.vertexCount() - 1), square[0]);
    EXPECT_LT(glm::distance(path.pointAtDistance(0.0f), square[0]), 1e-5f);
    EXPECT_LT(glm::distance(path.pointAtDistance(path.length()), square[0]), 1e-4f);
    // The seam is smooth: the heading at both ends agrees.
    EXPECT_GT(glm::dot(path.tangent(0), path.tangent(path.vertexCount() - 1)), 0.9999f);
    // Looping past the end carries on from the start.
    EXPECT_LT(glm::distance(path.pointAtDistance(path.length() + 3.0f), path.pointAtDistance(3.0f)), 1e-3f);
}

TEST(VertexPath, OpenPathReturningToItsFirstAnchorHasCoincidentEnds) {
    const VertexPath path = sampled({{0, 0, 0}, {0, 0, 20}, {15, 0, 20}, {0, 0, 0}});
    // Being closed comes from the setting and is not inferred from matching end anchors.
    EXPECT_FALSE(path.isClosed());
    EXPECT_GT(path.length(), 40.0f);
    EXPECT_EQ(path.point(0), path.point(path.vertexCount() - 1));
    EXPECT_EQ(path.pointAtDistance(0.0f), glm::vec3(0.0f));
}

TEST(VertexPath, TwoAnchorsGiveTheSegmentBetweenThem) {
    const VertexPath path = sampled({{-3, 1, 2}, {9, 1, -3}});
    // The offset is (12, 0, -5), a 5-12-13 triangle, so the length is a whole number and 6.5 lands
    // on the midpoint.
    EXPECT_NEAR(path.length(), 13.0f, 1e-4f);
    EXPECT_EQ(path.point(0), glm::vec3(-3, 1, 2));
    EXPECT_EQ(path.point(path.vertexCount() - 1), glm::vec3(9, 1, -3));
    // 26 intervals of 0.5 need 27 vertices; more are accepted.
    EXPECT_GE(path.vertexCount(), 27u);  // 13 units at 0.5
    EXPECT_LT(glm::distance(path.pointAtDistance(6.5f), glm::vec3(3, 1, -0.5f)), 1e-4f);
}

TEST(VertexPath, TooFewOrBadAnchorsGiveASinglePointThatAnswersEveryQuery) {
    const std::vector<std::vector<glm::vec3>> cases = {{}, {{4, 5, 6}}, {{kNaN, 0, 0}, {1, kInf, 0}}};
    for (const auto& anchors : cases) {
        const VertexPath path = sampled(anchors);
        // No anchors, or none that are finite, leave a point at the origin; one good anchor
        // becomes the point itself.
        const glm::vec3 only = anchors.size() == 1 ? anchors[0] : glm::vec3(0.0f);
        EXPECT_EQ(path.vertexCount(), 1u);
        EXPECT_EQ(path.length(), 0.0f);
        EXPECT_EQ(path.pointAtDistance(12.0f), only);
        EXPECT_EQ(path.closestPointTo({100, 0, 0}), only);
        EXPECT_EQ(path.closestDistanceTo({100, 0, 0}), 0.0f);
        // With no direction to follow, the rotation is the identity, which faces +Z.
        EXPECT_LT(rotationGap(path.rotationAtDistance(3.0f), glm::quat(1, 0, 0, 0)), 1e-6f);
    }
}

TEST(VertexPath, CoincidentAnchorsGiveAZeroLengthPathWithoutNaN) {
    const VertexPath path = sampled({{2, 2, 2}, {2, 2, 2}, {2, 2, 2}});
    EXPECT_EQ(path.length(), 0.0f);
    // Folding a distance over a zero length would take a remainder by zero and yield NaN, so the
    // length has to be handled before the rule is applied.
    EXPECT_EQ(path.pointAtDistance(5.0f, EndOfPathInstruction::Reverse), glm::vec3(2, 2, 2));
    const glm::quat q = path.rotationAtDistance(1.0f);
    // Only finiteness is required, since coincident points define no heading.
    EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
}

TEST(VertexPath, BadSamplingSettingsFallBackToTheDefaults) {
    const auto anchors = path_test::winding();
    const VertexPath reference = sampled(anchors);
    for (const VertexPathSettings bad : {VertexPathSettings{.spacing = 0.0f}, VertexPathSettings{.spacing = -2.0f},
                                         VertexPathSettings{.spacing = kNaN, .maxAngleDegrees = kNaN}}) {
        const VertexPath path = sampled(anchors, false, bad);
        // Vertex count depends directly on spacing and angle limit, so an equal count is a cheap
        // sign that the defaults were used.
        EXPECT_EQ(path.vertexCount(), reference.vertexCount());
    }
}

TEST(VertexPath, PolylineConstructorMeasuresAlongThePoints) {
    const VertexPath path(std::vector<glm::vec3>{{0, 0, 0}, {3, 0, 0}, {3, 0, 4}});
    EXPECT_FLOAT_EQ(path.length(), 7.0f);
    EXPECT_FLOAT_EQ(path.distance(1), 3.0f);
    // Distance 5 is 2 past the corner at 3, halfway along the second leg of 4, which gives Z = 2.
    // The default end rule has no effect within the length.
    EXPECT_EQ(path.pointAtDistance(5.0f), glm::vec3(3, 0, 2));
}

}  // namespace
