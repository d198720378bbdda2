#pragma once
// A chain of cubic Bézier segments through anchor points, with the control points placed
// automatically so the path is smooth at every anchor.
//
// Control-point rule: at an inner anchor the tangent is the bisector of the directions to its
// two neighbours (a Catmull-Rom-like rule that copes with unevenly spaced anchors), and each
// handle is `controlSpacing / 2` of the chord to that neighbour long, so at 1 the two handles
// of a segment meet in its middle and the segment never loops. The end handles of an open path
// point at the neighbouring anchor's near handle; with two anchors the path is a straight line.
// A closed path treats every anchor as inner and adds a segment from the last anchor back to
// the first.

#include <array>
#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

/// How the control points of a BezierPath are made.
struct BezierPathSettings {
    /// Joins the last anchor back to the first with one more segment (needs 2 anchors or more).
    bool closed = false;
    /// Handle length as a fraction of half the chord to the neighbouring anchor, 0..1; values
    /// outside are clamped and a non-finite value is replaced by the default.
    float controlSpacing = 0.6f;
};

class BezierPath {
public:
    /// The four control points of one segment: anchor, handle, handle, anchor.
    using Segment = std::array<glm::vec3, 4>;

    /// Anchors farther than this from the origin on any axis are bad data and dropped: beyond
    /// it float positions are too coarse for a road and lengths could overflow.
    static constexpr float kMaxCoordinate = 1e8f;

    /// A path of one point at the origin and no segments.
    BezierPath();
    /// A path through `anchors`. Non-finite and too distant anchors are dropped; with no anchor
    /// left the path is one point at the origin, with one anchor it is that point; neither has
    /// segments.
    explicit BezierPath(std::vector<glm::vec3> anchors, BezierPathSettings settings = {});

    /// The anchors the path passes through (at least one).
    const std::vector<glm::vec3>& anchors() const { return anchors_; }
    /// The settings in force (after clamping).
    const BezierPathSettings& settings() const { return settings_; }
    /// True when the path returns to its first anchor (closed and at least 2 anchors).
    bool isClosed() const { return settings_.closed && anchors_.size() >= 2; }
    /// Number of cubic segments: anchors - 1 when open, anchors when closed, 0 below 2 anchors.
    std::size_t segmentCount() const { return segments_.size(); }
    /// Control points of segment `index`; asserts index < segmentCount().
    const Segment& segment(std::size_t index) const;
    /// Sum of the control-polygon lengths: an upper bound of the path's length.
    float controlPolygonLength() const;

    /// Point of `segment` at parameter t in [0, 1].
    static glm::vec3 evaluate(const Segment& segment, float t);
    /// Derivative d/dt of `segment` at parameter t in [0, 1].
    static glm::vec3 derivative(const Segment& segment, float t);
    /// Whether `p` is usable as a point of a path: finite and within kMaxCoordinate.
    static bool isUsablePoint(glm::vec3 p);

private:
    void buildSegments();

    std::vector<glm::vec3> anchors_;
    BezierPathSettings settings_;
    std::vector<Segment> segments_;
};

}  // namespace engine
