#include "platform/path/BezierPath.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/geometric.hpp>

namespace engine {

namespace {

/// Unit vector along `v`, or zero when `v` is too short to have a direction.
glm::vec3 directionOf(glm::vec3 v) {
    const float len = glm::length(v);
    return len > 1e-12f ? v / len : glm::vec3(0.0f);
}

}  // namespace

BezierPath::BezierPath() : BezierPath(std::vector<glm::vec3>{}) {}

BezierPath::BezierPath(std::vector<glm::vec3> anchors, BezierPathSettings settings) : settings_(settings) {
    // Bad data never reaches the maths: drop what can't be a point, keep at least one point.
    anchors.erase(std::remove_if(anchors.begin(), anchors.end(), [](glm::vec3 a) { return !isUsablePoint(a); }),
                  anchors.end());
    if (anchors.empty()) anchors.emplace_back(0.0f);
    anchors_ = std::move(anchors);
    if (!std::isfinite(settings_.controlSpacing)) settings_.controlSpacing = BezierPathSettings{}.controlSpacing;
    settings_.controlSpacing = std::clamp(settings_.controlSpacing, 0.0f, 1.0f);
    buildSegments();
}

const BezierPath::Segment& BezierPath::segment(std::size_t index) const {
    assert(index < segments_.size());
    return segments_[index];
}

float BezierPath::controlPolygonLength() const {
    float sum = 0.0f;
    for (const Segment& s : segments_) {
        sum += glm::distance(s[0], s[1]) + glm::distance(s[1], s[2]) + glm::distance(s[2], s[3]);
    }
    return sum;
}

bool BezierPath::isUsablePoint(glm::vec3 p) {
    // The negated form is also false for NaN.
    return std::abs(p.x) <= kMaxCoordinate && std::abs(p.y) <= kMaxCoordinate && std::abs(p.z) <= kMaxCoordinate;
}

glm::vec3 BezierPath::evaluate(const Segment& s, float t) {
    const float u = 1.0f - t;
    return (u * u * u) * s[0] + (3.0f * u * u * t) * s[1] + (3.0f * u * t * t) * s[2] + (t * t * t) * s[3];
}

glm::vec3 BezierPath::derivative(const Segment& s, float t) {
    const float u = 1.0f - t;
    return (3.0f * u * u) * (s[1] - s[0]) + (6.0f * u * t) * (s[2] - s[1]) + (3.0f * t * t) * (s[3] - s[2]);
}

void BezierPath::buildSegments() {
    segments_.clear();
    const std::size_t n = anchors_.size();
    if (n < 2) return;
    const bool closed = isClosed();
    const float h = settings_.controlSpacing * 0.5f;
    const auto& a = anchors_;

    // handleIn[i] comes before anchor i along the path, handleOut[i] after it.
    std::vector<glm::vec3> handleIn(a);
    std::vector<glm::vec3> handleOut(a);
    for (std::size_t i = 0; i < n; ++i) {
        const bool isEnd = !closed && (i == 0 || i == n - 1);
        if (isEnd) continue;
        const glm::vec3 prev = a[(i + n - 1) % n];
        const glm::vec3 next = a[(i + 1) % n];
        glm::vec3 dir = directionOf(directionOf(next - a[i]) - directionOf(prev - a[i]));
        // The neighbours lie the same way (a hairpin) or coincide: fall back to the chord.
        if (dir == glm::vec3(0.0f)) dir = directionOf(next - prev);
        handleIn[i] = a[i] - dir * (glm::distance(prev, a[i]) * h);
        handleOut[i] = a[i] + dir * (glm::distance(a[i], next) * h);
    }
    if (!closed) {
        // End handles aim at the neighbour's near handle, which bends the end segment gently
        // into the next one; with two anchors both aim at the other anchor: a straight line.
        const glm::vec3 firstTarget = n > 2 ? handleIn[1] : a[1];
        const glm::vec3 lastTarget = n > 2 ? handleOut[n - 2] : a[n - 2];
        handleOut[0] = a[0] + directionOf(firstTarget - a[0]) * (glm::distance(a[0], a[1]) * h);
        handleIn[n - 1] = a[n - 1] + directionOf(lastTarget - a[n - 1]) * (glm::distance(a[n - 2], a[n - 1]) * h);
    }
    const std::size_t count = closed ? n : n - 1;
    segments_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t j = (i + 1) % n;
        segments_.push_back(Segment{a[i], handleOut[i], handleIn[j], a[j]});
    }
}

}  // namespace engine
