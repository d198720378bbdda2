#pragma once
// Spatial index of the straight pieces of a polyline, for "closest point on the polyline"
// queries that must not scan every piece.
//
// Design: a uniform grid of cubic cells over the polyline's bounding box, each cell listing the
// pieces whose bounding box touches it (compressed rows: one offset array, one index array).
// A query walks shells of cells outward from the cell nearest the query point and stops when
// the nearest cell of the next shell is farther than the best piece found so far, so the answer
// is the exact global minimum, not a local one. The cell size is about two pieces long, grown
// until the grid has at most 8 cells per piece, which keeps memory linear in the polyline.
// The grid does not own the points: queries are given the same points it was built from.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include <glm/vec3.hpp>

namespace engine {

class SegmentGrid {
public:
    /// The closest spot found: piece `segment` (from point segment to segment + 1) at fraction t.
    struct Hit {
        std::size_t segment = 0;
        float t = 0.0f;
        float distanceSquared = std::numeric_limits<float>::infinity();
    };

    /// An empty grid: every query returns the default Hit.
    SegmentGrid() = default;
    /// Indexes the pieces between consecutive `points`; fewer than 2 points give an empty grid.
    explicit SegmentGrid(const std::vector<glm::vec3>& points);

    /// Closest spot on the polyline to `p`. `points` must be the points the grid was built from.
    Hit closest(glm::vec3 p, const std::vector<glm::vec3>& points) const;
    /// Number of indexed pieces.
    std::size_t segmentCount() const { return segmentCount_; }

    /// Closest spot on the piece a-b to p as a fraction of the piece, 0 for a zero-length piece.
    static float closestFraction(glm::vec3 p, glm::vec3 a, glm::vec3 b);

private:
    /// Whether `candidate` beats `best`, preferring feet inside their piece within rounding.
    static bool isBetter(const Hit& candidate, const Hit& best);

    struct CellIndex {
        int x = 0;
        int y = 0;
        int z = 0;
    };

    void chooseCellSize(float averagePiece);
    void fillCells(const std::vector<glm::vec3>& points);
    CellIndex cellOf(glm::vec3 p) const;
    std::size_t flatten(int x, int y, int z) const;
    void testCell(std::size_t cell, glm::vec3 p, const std::vector<glm::vec3>& points, Hit& best) const;
    /// The point asked about, its nearest point in the grid's box, and the squared gap between.
    struct Query {
        glm::vec3 p;
        glm::vec3 q;
        float outside2;
    };

    void testShell(CellIndex centre, int ring, const Query& query, const std::vector<glm::vec3>& points, Hit& best) const;
    float cellDistanceSquared(int x, int y, int z, glm::vec3 q) const;
    float distanceBeyondShell(CellIndex centre, int ring, glm::vec3 q) const;

    std::size_t segmentCount_ = 0;
    glm::vec3 origin_{0.0f};
    glm::vec3 upper_{0.0f};
    float cellSize_ = 1.0f;
    int dims_[3] = {0, 0, 0};
    std::vector<std::uint32_t> cellStart_;  // cells + 1 offsets into entries_
    std::vector<std::uint32_t> entries_;    // segment indices, grouped by cell
};

}  // namespace engine
