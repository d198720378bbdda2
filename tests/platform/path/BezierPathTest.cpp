/*
 * Checks how a list of anchors becomes cubic segments of four control points, where points 0 and 3
 * are anchors and points 1 and 2 shape the bend. The tests build a path straight from anchors and
 * settings, then inspect segments, evaluated points and derivatives. The later ones feed it
 * out-of-range settings, non-finite, huge or repeated anchors, or no anchors, and expect finite
 * geometry. The curved samples come from the shared path_test shapes.
 */
#include "platform/path/BezierPath.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include <glm/geometric.hpp>

#include "SamplePaths.hpp"

namespace {

using engine::BezierPath;
using engine::BezierPathSettings;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// Distance from p to the infinite line through a and b.
float offLine(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    // The cross product with a unit direction has the length of the perpendicular offset. The
    // points a and b must differ, or normalising a zero vector yields NaN.
    return glm::length(glm::cross(p - a, glm::normalize(b - a)));
}

TEST(BezierPath, TwoAnchorsMakeAStraightSegment) {
    const BezierPath path({{1, 2, 3}, {5, 2, 11}});
    ASSERT_EQ(path.segmentCount(), 1u);
    // Testing the four control points is enough: a cubic stays within the hull of its control
    // points, so if they are on the line the whole curve is.
    for (const glm::vec3& c : path.segment(0)) EXPECT_LT(offLine(c, {1, 2, 3}, {5, 2, 11}), 1e-5f);
    const glm::vec3 mid = BezierPath::evaluate(path.segment(0), 0.5f);
    EXPECT_LT(glm::distance(mid, glm::vec3(3, 2, 7)), 1e-5f);
}

struct SegmentCountCase {
    int anchors;
    bool closed;
    std::size_t segments;
};

// GoogleTest finds this by argument-dependent lookup and prints it for a failing case instead of
// raw bytes, so it has to stay in the namespace of the struct.
void PrintTo(const SegmentCountCase& c, std::ostream* os) {
    *os << c.anchors << (c.closed ? " anchors, closed" : " anchors, open");
}

class BezierSegmentCount : public ::testing::TestWithParam<SegmentCountCase> {};

TEST_P(BezierSegmentCount, FollowsAnchorsAndClosing) {
    const auto [anchors, closed, segments] = GetParam();
    std::vector<glm::vec3> points;
    // Gives (0, 0, 0), (3, 0, 1), (6, 0, 4) and so on: the points are distinct and keep bending,
    // so no case depends on repeated anchors.
    for (int i = 0; i < anchors; ++i) points.emplace_back(static_cast<float>(i) * 3.0f, 0.0f, static_cast<float>(i * i));
    const BezierPath path(points, BezierPathSettings{.closed = closed});
    EXPECT_EQ(path.segmentCount(), segments);
    // Closing takes at least two anchors. One anchor marked closed still reports open, while two
    // give a segment out and a segment back.
    EXPECT_EQ(path.isClosed(), closed && anchors >= 2);
    // Holds for the case with no anchors as well, because the path then supplies one of its own.
    EXPECT_FALSE(path.anchors().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, BezierSegmentCount,
                         ::testing::Values(SegmentCountCase{0, false, 0}, SegmentCountCase{1, false, 0},
                                           SegmentCountCase{1, true, 0}, SegmentCountCase{2, false, 1},
                                           SegmentCountCase{2, true, 2}, SegmentCountCase{5, false, 4},
                                           SegmentCountCase{5, true, 5}),
                         [](const auto& info) {
                             // Builds names such as 5Closed. Each pair of count and closing may
                             // appear only once in the table, since suffixes must be unique.
                             return std::to_string(info.param.anchors) + (info.param.closed ? "Closed" : "Open");
                         });

TEST(BezierPath, PassesThroughEveryAnchorInOrder) {
    for (const auto& sample : path_test::curvyPaths()) {
        SCOPED_TRACE(sample.name);
        const BezierPath path(sample.anchors, BezierPathSettings{.closed = sample.closed});
        const auto& a = sample.anchors;
        for (std::size_t i = 0; i < path.segmentCount(); ++i) {
            EXPECT_EQ(path.segment(i)[0], a[i]);
            // The modulo matters only for the last segment of a closed path, which ends at anchor
            // 0; on an open path i + 1 stays within the list.
            EXPECT_EQ(path.segment(i)[3], a[(i + 1) % a.size()]);
        }
    }
}

TEST(BezierPath, DirectionIsContinuousAtEveryJoin) {
    for (const auto& sample : path_test::curvyPaths()) {
        SCOPED_TRACE(sample.name);
        const BezierPath path(sample.anchors, BezierPathSettings{.closed = sample.closed});
        // A closed path also joins its last segment to its first. The subtraction is unsigned, so
        // an open sample needs at least one segment.
        const std::size_t joins = path.isClosed() ? path.segmentCount() : path.segmentCount() - 1;
        for (std::size_t i = 0; i < joins; ++i) {
            // Both derivatives are normalised because only the heading has to match across a join;
            // the speed may jump. A dot product above 0.99999 allows about a quarter of a degree.
            const glm::vec3 out = glm::normalize(BezierPath::derivative(path.segment(i), 1.0f));
            const glm::vec3 in = glm::normalize(BezierPath::derivative(path.segment((i + 1) % path.segmentCount()), 0.0f));
            EXPECT_GT(glm::dot(out, in), 0.99999f) << "join after segment " << i;
        }
    }
}

TEST(BezierPath, ZeroControlSpacingGivesThePolyline) {
    const auto anchors = path_test::winding();
    const BezierPath path(anchors, BezierPathSettings{.controlSpacing = 0.0f});
    for (std::size_t i = 0; i < path.segmentCount(); ++i) {
        const auto& s = path.segment(i);
        // With both inner points sitting on the anchors, the cubic runs along the straight chord.
        EXPECT_EQ(s[1], s[0]);
        EXPECT_EQ(s[2], s[3]);
    }
}

TEST(BezierPath, ControlSpacingIsClampedAndNaNFallsBackToTheDefault) {
    const auto anchors = path_test::winding();
    EXPECT_EQ(BezierPath(anchors, {.controlSpacing = 7.0f}).settings().controlSpacing, 1.0f);
    EXPECT_EQ(BezierPath(anchors, {.controlSpacing = -1.0f}).settings().controlSpacing, 0.0f);
    // NaN compares false with both limits, so it needs a rule of its own beside the clamp.
    EXPECT_EQ(BezierPath(anchors, {.controlSpacing = kNaN}).settings().controlSpacing,
              BezierPathSettings{}.controlSpacing);
    // Wider spacing bends the curve further from the polyline between anchors.
    const glm::vec3 chordMid = (anchors[1] + anchors[2]) * 0.5f;
    // Segment 1 runs from anchor 1 to anchor 2, which is why its middle is measured against the
    // midpoint of that chord.
    const float narrow = glm::distance(BezierPath::evaluate(BezierPath(anchors, {.controlSpacing = 0.2f}).segment(1), 0.5f), chordMid);
    const float wide = glm::distance(BezierPath::evaluate(BezierPath(anchors, {.controlSpacing = 1.0f}).segment(1), 0.5f), chordMid);
    EXPECT_GT(wide, narrow);
}

TEST(BezierPath, DropsNonFiniteAndFarAwayAnchors) {
    const float inf = std::numeric_limits<float>::infinity();
    // The 3e38 anchor is finite, but squaring it for a length overflows a float, so testing for
    // finite values alone would let it through. Three of the six anchors survive, giving two
    // segments.
    const BezierPath path({{0, 0, 0}, {kNaN, 0, 1}, {0, 0, 10}, {0, inf, 3}, {3e38f, 0, -3e38f}, {5, 0, 20}});
    ASSERT_EQ(path.anchors().size(), 3u);
    EXPECT_TRUE(std::isfinite(path.controlPolygonLength()));
    EXPECT_EQ(path.segmentCount(), 2u);
    // Survivors keep their order: the anchor given third is now at index 1.
    EXPECT_EQ(path.anchors()[1], glm::vec3(0, 0, 10));
}

TEST(BezierPath, DegenerateAnchorsStillGiveFiniteControlPoints) {
    // Repeated anchors and a full reversal leave no direction to bisect.
    const std::vector<std::vector<glm::vec3>> cases = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {{0, 0, 0}, {0, 0, 10}, {0, 0, 0}},
        {{1, 1, 1}, {1, 1, 1}, {4, 1, 1}, {4, 1, 1}},
    };
    for (const auto& anchors : cases) {
        // Closing the second case adds a segment of zero length, since its last anchor equals its
        // first.
        for (bool closed : {false, true}) {
            const BezierPath path(anchors, {.closed = closed});
            for (std::size_t i = 0; i < path.segmentCount(); ++i) {
                for (const glm::vec3& c : path.segment(i)) EXPECT_TRUE(finite(c));
            }
        }
    }
}

TEST(BezierPath, NoAnchorsGiveOnePointAtTheOrigin) {
    const BezierPath path;
    ASSERT_EQ(path.anchors().size(), 1u);
    EXPECT_EQ(path.anchors()[0], glm::vec3(0.0f));
    EXPECT_EQ(path.segmentCount(), 0u);
    EXPECT_FLOAT_EQ(path.controlPolygonLength(), 0.0f);
}

}  // namespace
