#pragma once
// Lays the vertices of a VertexPath along a BezierPath.
//
// Design: each segment is walked in fine, uniform steps of its parameter, at least four per
// spacing of control-polygon length and four per angle limit of control-polygon turning (a
// Bézier curve turns no more than its control polygon). Inside a step, a vertex goes where the
// arc length since the last vertex reaches the spacing, or, found by bisection, where the
// direction has turned past the angle limit since the last vertex, whichever comes first. The
// first vertex is the path's start and the last its end, exactly.

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/path/BezierPath.hpp"

namespace engine {

class PathSampler {
public:
    /// Vertices one path may have at most: far beyond any level, and it keeps a path with
    /// absurd coordinates from eating the memory.
    static constexpr std::size_t kMaxVertices = std::size_t{1} << 20;

    /// A sampler that appends to `points` and `tangents` (unit, or zero where the curve has no
    /// direction, at a cusp); both must outlive it. `spacing` and `maxTurnRadians` must be > 0.
    PathSampler(std::vector<glm::vec3>& points, std::vector<glm::vec3>& tangents, float spacing, float maxTurnRadians);

    /// Samples `path`, which must have at least one segment.
    void run(const BezierPath& path);

private:
    void walkSegment(const BezierPath::Segment& seg);
    bool turnedTooFar(const BezierPath::Segment& seg, float t) const;
    float turnLimitBetween(const BezierPath::Segment& seg, float t0, float t1) const;
    int stepsFor(const BezierPath::Segment& seg) const;
    void emit(glm::vec3 p, glm::vec3 derivative);

    std::vector<glm::vec3>& points_;
    std::vector<glm::vec3>& tangents_;
    float spacing_;
    float maxTurn_;
    float minCos_;
    float arc_ = 0.0f;  // arc length walked since the last vertex
    glm::vec3 lastDir_{0.0f};
};

}  // namespace engine
