/*
 * Turns a Bezier path or a list of points into a polyline that answers questions by distance
 * travelled and finds the closest spot to a point. Construction ends in finish(), which derives
 * distances, frames and the search grid from the points, in arrays that run parallel with one
 * entry per vertex. A query by distance first brings the distance into the path's range with
 * resolveDistance, then locate picks the piece and the fraction at which two neighbouring vertices
 * are blended.
 */
#include "platform/path/VertexPath.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "platform/path/BezierPath.hpp"
#include "platform/path/PathSampler.hpp"

namespace engine {

namespace {

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};

// Returns exactly zero for a vector too short to have a direction. That zero is the marker for a
// missing value which fillGaps and computeFrames test for, so it must not become a tiny or NaN
// vector.
glm::vec3 directionOf(glm::vec3 v) {
    const float len = glm::length(v);
    return len > 1e-12f ? v / len : glm::vec3(0.0f);
}

/// Replaces the zero entries of `v` by the nearest earlier non-zero entry (or the first one
/// when none is earlier); all zero gives `fallback` everywhere.
void fillGaps(std::vector<glm::vec3>& v, glm::vec3 fallback) {
    const auto first = std::find_if(v.begin(), v.end(), [](glm::vec3 x) { return x != glm::vec3(0.0f); });
    glm::vec3 last = first == v.end() ? fallback : *first;
    for (glm::vec3& x : v) {
        if (x == glm::vec3(0.0f)) x = last;
        else last = x;
    }
}

/// Lays the vertices of `path` as `settings` ask into `points` and `tangents` (empty).
void sample(const BezierPath& path, VertexPathSettings settings, std::vector<glm::vec3>& points,
            std::vector<glm::vec3>& tangents) {
    const VertexPathSettings defaults;
    float spacing = std::isfinite(settings.spacing) && settings.spacing > 0.0f ? settings.spacing : defaults.spacing;
    const float angle = std::isfinite(settings.maxAngleDegrees) && settings.maxAngleDegrees > 0.0f
                            ? std::min(settings.maxAngleDegrees, 90.0f)
                            : defaults.maxAngleDegrees;
    // Absurdly long paths get a wider spacing rather than millions of vertices.
    spacing = std::max(spacing, path.controlPolygonLength() / static_cast<float>(PathSampler::kMaxVertices / 2));
    // A path without segments still yields one vertex, so the point list is not left empty. Its
    // zero tangent is filled in later by computeFrames.
    if (path.segmentCount() == 0) {
        points.push_back(path.anchors().front());
        tangents.emplace_back(0.0f);
    } else {
        PathSampler(points, tangents, spacing, glm::radians(angle)).run(path);
    }
}

/// The distance along the polyline of each of `points`.
void cumulativeDistances(const std::vector<glm::vec3>& points, std::vector<float>& distances) {
    // Summed in double: a float running sum drifts by ~1e-3 over a few hundred vertices.
    distances.assign(points.size(), 0.0f);
    double sum = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        sum += glm::distance(glm::dvec3(points[i - 1]), glm::dvec3(points[i]));
        distances[i] = static_cast<float>(sum);
    }
}

}  // namespace

VertexPath::VertexPath() : VertexPath(std::vector<glm::vec3>{}) {}

VertexPath::VertexPath(std::vector<glm::vec3> points) {
    points.erase(std::remove_if(points.begin(), points.end(), [](glm::vec3 p) { return !BezierPath::isUsablePoint(p); }), points.end());
    // The query methods read points_.front() unchecked, so a list with no usable point becomes a
    // single vertex at the origin.
    if (points.empty()) points.emplace_back(0.0f);
    points_ = std::move(points);
    // Zero marks each tangent as missing, which makes computeFrames derive them all from
    // neighbouring points.
    tangents_.assign(points_.size(), glm::vec3(0.0f));
    finish();
}

VertexPath::VertexPath(const BezierPath& path, VertexPathSettings settings) : closed_(path.isClosed()) {
    sample(path, settings, points_, tangents_);
    finish();
}

// Samples just as the constructor does, so the result equals the last distance of a VertexPath
// built with the same settings, without the cost of frames and grid.
float VertexPath::sampledLength(const BezierPath& path, VertexPathSettings settings) {
    std::vector<glm::vec3> points;
    std::vector<glm::vec3> tangents;
    sample(path, settings, points, tangents);
    std::vector<float> distances;
    cumulativeDistances(points, distances);
    return distances.back();
}

// The points must be final before this runs: everything here is derived from them, and the grid
// has to be queried with the very points it was built from.
void VertexPath::finish() {
    cumulativeDistances(points_, distances_);
    computeFrames();
    grid_ = SegmentGrid(points_);
}

void VertexPath::computeFrames() {
    const std::size_t n = points_.size();
    // Tangents the curve couldn't give (cusps, polylines) come from the neighbouring vertices.
    for (std::size_t i = 0; i < n; ++i) {
        if (tangents_[i] != glm::vec3(0.0f)) continue;
        // The last vertex of a closed path repeats the first, so the neighbours at the seam skip
        // the duplicate. With n = 5, vertices 0 and 4 both use points 3 and 1 and get the same
        // tangent. At an open end the vertex stands in for its absent neighbour.
        const std::size_t prev = i > 0 ? i - 1 : (closed_ && n > 2 ? n - 2 : i);
        const std::size_t next = i + 1 < n ? i + 1 : (closed_ && n > 2 ? 1 : i);
        tangents_[i] = directionOf(points_[next] - points_[prev]);
    }
    // Tangents are still zero where both neighbours coincide. They must be filled before the
    // normals, which are computed from them; a path of one vertex ends up facing +Z.
    fillGaps(tangents_, glm::vec3(0.0f, 0.0f, 1.0f));

    normals_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // A tangent along +Z gives +X as right. Near vertical the product vanishes, and the zero
        // stored instead lets fillGaps carry over the normal of an earlier vertex, so the frame
        // doesn't spin on a climb.
        const glm::vec3 right = glm::cross(kWorldUp, tangents_[i]);
        normals_[i] = glm::length(right) > 1e-5f ? glm::normalize(right) : glm::vec3(0.0f);
    }
    fillGaps(normals_, glm::vec3(1.0f, 0.0f, 0.0f));

    rotations_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec3 t = tangents_[i];
        // A borrowed normal (vertical tangent) is made perpendicular again.
        glm::vec3 r = directionOf(normals_[i] - t * glm::dot(normals_[i], t));
        if (r == glm::vec3(0.0f)) r = directionOf(glm::cross(glm::vec3(0.0f, 0.0f, 1.0f), t));
        normals_[i] = r;
        // The columns are right, up and tangent, so the rotation takes +X to the normal and +Z to
        // the tangent. The order in cross(t, r) matters: swapped, the matrix would be a mirror
        // image, which no quaternion can represent.
        rotations_[i] = glm::normalize(glm::quat_cast(glm::mat3(r, glm::cross(t, r), t)));
    }
}

glm::vec3 VertexPath::point(std::size_t index) const {
    assert(index < points_.size());
    return points_[index];
}

float VertexPath::distance(std::size_t index) const {
    assert(index < distances_.size());
    return distances_[index];
}

glm::vec3 VertexPath::tangent(std::size_t index) const {
    assert(index < tangents_.size());
    return tangents_[index];
}

glm::vec3 VertexPath::normal(std::size_t index) const {
    assert(index < normals_.size());
    return normals_[index];
}

glm::vec3 VertexPath::up(std::size_t index) const { return glm::cross(tangent(index), normal(index)); }

glm::quat VertexPath::rotation(std::size_t index) const {
    assert(index < rotations_.size());
    return rotations_[index];
}

float VertexPath::resolveDistance(float d, EndOfPathInstruction rule) const {
    const float len = length();
    // A path without length has only its start to offer, and leaving here also keeps fmod from
    // dividing by zero.
    if (std::isnan(d) || !(len > 0.0f)) return 0.0f;
    // Most distances asked for lie on the path; fmod is the slow part of the rest.
    if (d >= 0.0f && d < len) return d;
    float r = 0.0f;
    switch (rule) {
        case EndOfPathInstruction::Stop:
            r = std::clamp(d, 0.0f, len);
            break;
        case EndOfPathInstruction::Reverse:
            // One round trip is 2 * len. With len = 10, a distance of 13 folds to 20 - 13 = 7, and
            // -3 first becomes 17 and then 3.
            r = std::fmod(d, 2.0f * len);
            if (r < 0.0f) r += 2.0f * len;
            if (r > len) r = 2.0f * len - r;
            break;
        case EndOfPathInstruction::Loop:
        default:
            // With len = 10, 23 becomes 3 and -3 becomes 7. Exactly 10 becomes 0, so a loop lands
            // on the start where Stop would stay at the end.
            r = std::fmod(d, len);
            if (r < 0.0f) r += len;
            break;
    }
    // fmod of an infinite distance is NaN; rounding can step a hair outside the range.
    return std::isnan(r) ? 0.0f : std::clamp(r, 0.0f, len);
}

VertexPath::Location VertexPath::locate(float d) const {
    if (points_.size() < 2) return {};
    // Finds the first vertex beyond d; the piece starts one before it. For distances 0, 4, 10, d =
    // 4 gives piece 1 at fraction 0, while d = 10 would give 2 and is capped to piece 1 at
    // fraction 1, so index + 1 is a valid vertex.
    const auto it = std::upper_bound(distances_.begin(), distances_.end(), d);
    const std::size_t upper = static_cast<std::size_t>(it - distances_.begin());
    const std::size_t i = std::min(upper == 0 ? 0 : upper - 1, points_.size() - 2);
    const float span = distances_[i + 1] - distances_[i];
    return {i, span > 0.0f ? std::clamp((d - distances_[i]) / span, 0.0f, 1.0f) : 0.0f};
}

glm::vec3 VertexPath::pointAtDistance(float d, EndOfPathInstruction rule) const {
    const Location at = locate(resolveDistance(d, rule));
    // With a single vertex locate returns a default Location, and there is no index + 1 to blend
    // with.
    if (points_.size() < 2) return points_.front();
    return glm::mix(points_[at.index], points_[at.index + 1], at.fraction);
}

glm::quat VertexPath::rotationAtDistance(float d, EndOfPathInstruction rule) const {
    const Location at = locate(resolveDistance(d, rule));
    if (points_.size() < 2) return rotations_.front();
    return glm::normalize(glm::slerp(rotations_[at.index], rotations_[at.index + 1], at.fraction));
}

glm::vec3 VertexPath::directionAtDistance(float d, EndOfPathInstruction rule) const {
    const Location at = locate(resolveDistance(d, rule));
    if (points_.size() < 2) return tangents_.front();
    // Opposite tangents cancel halfway: (0, 0, 1) and (0, 0, -1) mix to zero at 0.5. The tangent
    // at the start of the piece is used then.
    const glm::vec3 dir = directionOf(glm::mix(tangents_[at.index], tangents_[at.index + 1], at.fraction));
    return dir != glm::vec3(0.0f) ? dir : tangents_[at.index];
}

glm::vec3 VertexPath::normalAtDistance(float d, EndOfPathInstruction rule) const {
    const Location at = locate(resolveDistance(d, rule));
    if (points_.size() < 2) return normals_.front();
    // Blended separately from the direction, so between vertices the two need not be exactly
    // perpendicular; rotationAtDistance gives a consistent set of axes.
    const glm::vec3 n = directionOf(glm::mix(normals_[at.index], normals_[at.index + 1], at.fraction));
    return n != glm::vec3(0.0f) ? n : normals_[at.index];
}

float VertexPath::closestDistanceTo(glm::vec3 p) const {
    const SegmentGrid::Hit hit = grid_.closest(p, points_);
    // The grid reports an infinite distance when it found nothing, as for a non-finite p; the
    // answer is then the start of the path.
    if (points_.size() < 2 || !std::isfinite(hit.distanceSquared)) return 0.0f;
    return distances_[hit.segment] + (distances_[hit.segment + 1] - distances_[hit.segment]) * hit.t;
}

glm::vec3 VertexPath::closestPointTo(glm::vec3 p) const {
    const SegmentGrid::Hit hit = grid_.closest(p, points_);
    // Falls back to the first vertex in the same cases where closestDistanceTo returns 0, so the
    // two answers agree.
    if (points_.size() < 2 || !std::isfinite(hit.distanceSquared)) return points_.front();
    return glm::mix(points_[hit.segment], points_[hit.segment + 1], hit.t);
}

}  // namespace engine
