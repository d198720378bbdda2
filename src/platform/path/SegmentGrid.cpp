#include "platform/path/SegmentGrid.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

/// Cells per axis for a given cell size (at least one).
int cellsAlong(float extent, float cell) {
    return std::max(1, static_cast<int>(std::ceil(static_cast<double>(extent) / cell)));
}

}  // namespace

SegmentGrid::SegmentGrid(const std::vector<glm::vec3>& points) {
    if (points.size() < 2) return;
    segmentCount_ = points.size() - 1;
    origin_ = upper_ = points.front();
    double total = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        origin_ = glm::min(origin_, points[i]);
        upper_ = glm::max(upper_, points[i]);
        if (i > 0) total += glm::distance(points[i - 1], points[i]);
    }
    chooseCellSize(static_cast<float>(total / static_cast<double>(segmentCount_)));
    fillCells(points);
}

void SegmentGrid::chooseCellSize(float averagePiece) {
    const glm::vec3 extent = upper_ - origin_;
    const float largest = std::max({extent.x, extent.y, extent.z});
    // Two pieces a cell keeps the shells small; the floors keep a path of coincident points
    // (zero length) to one cell and any path to at most 10^4 cells along an axis.
    cellSize_ = std::max({2.0f * averagePiece, largest * 1e-4f, 1e-6f});
    const double maxCells = std::max<double>(64.0, 8.0 * static_cast<double>(segmentCount_));
    for (;;) {
        for (int a = 0; a < 3; ++a) dims_[a] = cellsAlong(extent[a], cellSize_);
        if (static_cast<double>(dims_[0]) * dims_[1] * dims_[2] <= maxCells) break;
        cellSize_ *= 1.25f;
    }
}

void SegmentGrid::fillCells(const std::vector<glm::vec3>& points) {
    // Two passes (count, then fill) give the compressed rows without per-cell vectors.
    const std::size_t cells = static_cast<std::size_t>(dims_[0]) * dims_[1] * dims_[2];
    cellStart_.assign(cells + 1, 0);
    auto forEachCellOf = [&](std::size_t s, auto&& visit) {
        const CellIndex a = cellOf(glm::min(points[s], points[s + 1]));
        const CellIndex b = cellOf(glm::max(points[s], points[s + 1]));
        for (int z = a.z; z <= b.z; ++z)
            for (int y = a.y; y <= b.y; ++y)
                for (int x = a.x; x <= b.x; ++x) visit(flatten(x, y, z));
    };
    for (std::size_t s = 0; s < segmentCount_; ++s) forEachCellOf(s, [&](std::size_t c) { ++cellStart_[c + 1]; });
    for (std::size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
    entries_.resize(cellStart_[cells]);
    std::vector<std::uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t s = 0; s < segmentCount_; ++s) {
        forEachCellOf(s, [&](std::size_t c) { entries_[fill[c]++] = static_cast<std::uint32_t>(s); });
    }
}

float SegmentGrid::closestFraction(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (!(len2 > 0.0f)) return 0.0f;
    return std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

bool SegmentGrid::isBetter(const Hit& candidate, const Hit& best) {
    if (best.distanceSquared == kInfinity) return true;
    // Squared distance is flat around its minimum, so near a vertex the end of one piece and
    // the foot inside the next round to the same value; the foot inside its piece is the exact
    // answer, and the along-path distance would otherwise be off by up to sqrt(eps) x offset.
    const float slack = best.distanceSquared * 1e-6f;
    if (candidate.distanceSquared < best.distanceSquared - slack) return true;
    if (candidate.distanceSquared > best.distanceSquared + slack) return false;
    const bool candidateInside = candidate.t > 0.0f && candidate.t < 1.0f;
    const bool bestInside = best.t > 0.0f && best.t < 1.0f;
    if (candidateInside != bestInside) return candidateInside;
    return candidate.distanceSquared < best.distanceSquared;
}

SegmentGrid::CellIndex SegmentGrid::cellOf(glm::vec3 p) const {
    const glm::vec3 f = glm::floor((p - origin_) / cellSize_);
    auto axis = [&](int a) {
        // Compare as float first: a far-away point must not overflow the int conversion.
        if (!(f[a] > 0.0f)) return 0;  // NaN too
        return f[a] >= static_cast<float>(dims_[a] - 1) ? dims_[a] - 1 : static_cast<int>(f[a]);
    };
    return CellIndex{axis(0), axis(1), axis(2)};
}

std::size_t SegmentGrid::flatten(int x, int y, int z) const {
    return (static_cast<std::size_t>(z) * dims_[1] + y) * dims_[0] + x;
}

void SegmentGrid::testCell(std::size_t cell, glm::vec3 p, const std::vector<glm::vec3>& points, Hit& best) const {
    for (std::uint32_t e = cellStart_[cell]; e < cellStart_[cell + 1]; ++e) {
        const std::uint32_t s = entries_[e];
        const glm::vec3 a = points[s];
        const glm::vec3 b = points[s + 1];
        const float t = closestFraction(p, a, b);
        const glm::vec3 d = a + (b - a) * t - p;
        const Hit candidate{s, t, glm::dot(d, d)};
        if (isBetter(candidate, best)) best = candidate;
    }
}

void SegmentGrid::testShell(CellIndex c, int ring, const Query& query, const std::vector<glm::vec3>& points,
                            Hit& best) const {
    const int x0 = std::max(0, c.x - ring), x1 = std::min(dims_[0] - 1, c.x + ring);
    const int y0 = std::max(0, c.y - ring), y1 = std::min(dims_[1] - 1, c.y + ring);
    auto visit = [&](int x, int y, int z) {
        // Skip empty cells, then cells farther away than the best piece so far.
        const std::size_t cell = flatten(x, y, z);
        if (cellStart_[cell] == cellStart_[cell + 1]) return;
        if (query.outside2 + cellDistanceSquared(x, y, z, query.q) < best.distanceSquared) {
            testCell(cell, query.p, points, best);
        }
    };
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const bool onRim = std::abs(x - c.x) == ring || std::abs(y - c.y) == ring;
            if (onRim) {
                const int z0 = std::max(0, c.z - ring), z1 = std::min(dims_[2] - 1, c.z + ring);
                for (int z = z0; z <= z1; ++z) visit(x, y, z);
            } else {
                // Inside the rim only the shell's two z faces are new.
                if (c.z - ring >= 0) visit(x, y, c.z - ring);
                if (c.z + ring < dims_[2]) visit(x, y, c.z + ring);
            }
        }
    }
}

float SegmentGrid::cellDistanceSquared(int x, int y, int z, glm::vec3 q) const {
    const glm::vec3 lo = origin_ + glm::vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) * cellSize_;
    const glm::vec3 gap = glm::max(glm::max(lo - q, q - (lo + cellSize_)), glm::vec3(0.0f));
    return glm::dot(gap, gap);
}

float SegmentGrid::distanceBeyondShell(CellIndex c, int ring, glm::vec3 q) const {
    // Every cell of this shell or a later one is at least `ring` cells away from c along some
    // axis, so the nearest such cell face bounds the distance from below.
    float bound = kInfinity;
    const int centre[3] = {c.x, c.y, c.z};
    for (int a = 0; a < 3; ++a) {
        if (centre[a] - ring >= 0) {
            bound = std::min(bound, q[a] - (origin_[a] + static_cast<float>(centre[a] - ring + 1) * cellSize_));
        }
        if (centre[a] + ring < dims_[a]) {
            bound = std::min(bound, origin_[a] + static_cast<float>(centre[a] + ring) * cellSize_ - q[a]);
        }
    }
    return std::max(bound, 0.0f);
}

SegmentGrid::Hit SegmentGrid::closest(glm::vec3 p, const std::vector<glm::vec3>& points) const {
    Hit best;
    assert(segmentCount_ == 0 || points.size() == segmentCount_ + 1);
    if (segmentCount_ == 0 || points.size() != segmentCount_ + 1) return best;
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return best;
    // Search from the grid point nearest p; for p outside the box every grid point x obeys
    // |p - x|^2 >= |p - q|^2 + |q - x|^2, which keeps the shell bound valid.
    const glm::vec3 q = glm::clamp(p, origin_, upper_);
    const glm::vec3 out = p - q;
    const float outside2 = glm::dot(out, out);
    const CellIndex c = cellOf(q);
    const int rings = std::max({dims_[0], dims_[1], dims_[2]});
    for (int ring = 0; ring <= rings; ++ring) {
        if (ring > 0) {
            const float bound = distanceBeyondShell(c, ring, q);
            if (bound == kInfinity || outside2 + bound * bound >= best.distanceSquared) break;
        }
        testShell(c, ring, Query{p, q, outside2}, points, best);
    }
    return best;
}

}  // namespace engine
