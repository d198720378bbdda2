#include "platform/path/PathSampler.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

namespace {

glm::vec3 directionOf(glm::vec3 v) {
    const float len = glm::length(v);
    return len > 1e-12f ? v / len : glm::vec3(0.0f);
}

constexpr float kNone = 2.0f;  // a parameter past any segment's end: "no vertex here"

}  // namespace

PathSampler::PathSampler(std::vector<glm::vec3>& points, std::vector<glm::vec3>& tangents, float spacing,
                         float maxTurnRadians)
    : points_(points), tangents_(tangents), spacing_(spacing), maxTurn_(maxTurnRadians),
      minCos_(std::cos(maxTurnRadians)) {}

void PathSampler::run(const BezierPath& path) {
    const BezierPath::Segment& first = path.segment(0);
    emit(first[0], BezierPath::derivative(first, 0.0f));
    for (std::size_t s = 0; s < path.segmentCount(); ++s) walkSegment(path.segment(s));
    const BezierPath::Segment& last = path.segment(path.segmentCount() - 1);
    const glm::vec3 endTangent = BezierPath::derivative(last, 1.0f);
    // The end is exact; a vertex just before it would make a sliver, so that one moves instead.
    if (arc_ > spacing_ * 0.01f || points_.size() == 1) {
        emit(last[3], endTangent);
    } else {
        points_.back() = last[3];
        tangents_.back() = directionOf(endTangent);
    }
}

void PathSampler::walkSegment(const BezierPath::Segment& seg) {
    const int steps = stepsFor(seg);
    float prevT = 0.0f;
    glm::vec3 prevP = seg[0];
    for (int k = 1; k <= steps && points_.size() < kMaxVertices; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(steps);
        const glm::vec3 p = BezierPath::evaluate(seg, t);
        // Lay every vertex this step calls for, the nearer reason (length or turn) first.
        while (points_.size() < kMaxVertices) {
            const float step = glm::distance(prevP, p);
            float te = kNone;
            if (step > 0.0f && arc_ + step >= spacing_) te = prevT + (t - prevT) * ((spacing_ - arc_) / step);
            te = std::min(te, turnLimitBetween(seg, prevT, t));
            if (te > 1.0f) break;
            prevT = te;
            prevP = BezierPath::evaluate(seg, te);
            emit(prevP, BezierPath::derivative(seg, te));
        }
        arc_ += glm::distance(prevP, p);
        prevT = t;
        prevP = p;
    }
}

bool PathSampler::turnedTooFar(const BezierPath::Segment& seg, float t) const {
    const glm::vec3 dir = directionOf(BezierPath::derivative(seg, t));
    return dir != glm::vec3(0.0f) && lastDir_ != glm::vec3(0.0f) && glm::dot(dir, lastDir_) < minCos_;
}

float PathSampler::turnLimitBetween(const BezierPath::Segment& seg, float t0, float t1) const {
    // Where in (t0, t1] the direction first turns past the limit, by bisection. None when it
    // doesn't, or when that spot is too close to the last vertex: a cusp flips direction on the
    // spot and would otherwise pile vertices on top of each other.
    if (!turnedTooFar(seg, t1)) return kNone;
    float lo = t0, hi = t1;
    for (int i = 0; i < 12; ++i) {
        const float mid = 0.5f * (lo + hi);
        (turnedTooFar(seg, mid) ? hi : lo) = mid;
    }
    const float minGap = spacing_ * 0.05f;
    if (glm::distance(BezierPath::evaluate(seg, hi), points_.back()) >= minGap) return hi;
    return glm::distance(BezierPath::evaluate(seg, t1), points_.back()) >= minGap ? t1 : kNone;
}

int PathSampler::stepsFor(const BezierPath::Segment& seg) const {
    float length = 0.0f;
    float turning = 0.0f;
    glm::vec3 prevLeg(0.0f);
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 leg = seg[i + 1] - seg[i];
        length += glm::length(leg);
        const glm::vec3 dir = directionOf(leg);
        if (dir == glm::vec3(0.0f)) continue;
        if (prevLeg != glm::vec3(0.0f)) turning += std::acos(std::clamp(glm::dot(prevLeg, dir), -1.0f, 1.0f));
        prevLeg = dir;
    }
    const float byLength = length / spacing_ * 4.0f;
    const float byTurn = turning / (maxTurn_ * 0.25f);
    return static_cast<int>(std::clamp(std::ceil(std::max(byLength, byTurn)), 4.0f, 4096.0f));
}

void PathSampler::emit(glm::vec3 p, glm::vec3 derivative) {
    points_.push_back(p);
    tangents_.push_back(directionOf(derivative));
    // A cusp has no direction; turning is then measured from the last one known.
    if (tangents_.back() != glm::vec3(0.0f)) lastDir_ = tangents_.back();
    arc_ = 0.0f;
}

}  // namespace engine
