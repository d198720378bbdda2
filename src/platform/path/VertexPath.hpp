#pragma once
// A BezierPath sampled into a polyline of vertices, and the queries game code asks of a road:
// where is the point, heading and direction at a distance along it, and which distance along it
// is closest to a point in the world.
//
// Sampling (PathSampler): vertices are laid every `spacing` units of arc length, and sooner
// where the curve turns by more than `maxAngleDegrees` since the last vertex, so tight bends
// stay round. The first and last vertices are the path's ends exactly; a closed path's last
// vertex repeats its first. Distances are measured along the polyline, so length() is what the
// queries use.
//
// Queries interpolate between the two vertices around a distance (binary search on the
// cumulative distances); closest-point queries go through a SegmentGrid built once here.
//
// Frames: the tangent is the forward (+Z) axis, the normal is horizontal and points right (+X),
// up (+Y) completes the frame (up = tangent x normal); the path has no roll. Where the tangent
// is vertical the normal of the nearest vertex that has one is kept.

#include <cstddef>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/path/SegmentGrid.hpp"

namespace engine {

class BezierPath;

/// What a distance beyond either end of the path means.
enum class EndOfPathInstruction {
    Loop = 0,     ///< wraps around modulo the length; negative distances count back from the end
    Reverse = 1,  ///< ping-pongs: past the end the distance runs back towards the start
    Stop = 2,     ///< clamps to the nearest end
};

/// How densely a BezierPath is sampled.
struct VertexPathSettings {
    /// Largest arc length between two vertices, in world units (non-positive: the default).
    float spacing = 0.5f;
    /// A vertex is added early once the direction has turned by this many degrees.
    float maxAngleDegrees = 4.0f;
};

class VertexPath {
public:
    /// A path of one vertex at the origin: length 0, every query answers that point.
    VertexPath();
    /// Samples `path`. Very long paths get a wider spacing so the vertex count stays bounded.
    explicit VertexPath(const BezierPath& path, VertexPathSettings settings = {});
    /// A path through the given polyline. Points BezierPath::isUsablePoint rejects are dropped;
    /// with none left the path is one vertex at the origin.
    explicit VertexPath(std::vector<glm::vec3> points);

    /// Length along the polyline, 0 for a single vertex.
    float length() const { return distances_.back(); }
    /// The length() of VertexPath(path, settings), the same to the bit, without the frames and
    /// the closest-point grid that path would build (the start-up check of every level needs
    /// its road's length alone).
    static float sampledLength(const BezierPath& path, VertexPathSettings settings = {});
    /// Number of vertices (at least 1).
    std::size_t vertexCount() const { return points_.size(); }
    /// Whether the path was sampled from a closed BezierPath (its last vertex repeats the first).
    bool isClosed() const { return closed_; }

    /// Position of vertex `index`; asserts index < vertexCount().
    glm::vec3 point(std::size_t index) const;
    /// Distance along the path of vertex `index`; asserts index < vertexCount().
    float distance(std::size_t index) const;
    /// Unit tangent (forward) of vertex `index`; asserts index < vertexCount().
    glm::vec3 tangent(std::size_t index) const;
    /// Unit horizontal right of vertex `index`; asserts index < vertexCount().
    glm::vec3 normal(std::size_t index) const;
    /// Unit up of vertex `index` (tangent x normal); asserts index < vertexCount().
    glm::vec3 up(std::size_t index) const;
    /// Rotation of vertex `index` (+Z along the tangent, +X along the normal); asserts the index.
    glm::quat rotation(std::size_t index) const;
    /// Every vertex position, in order.
    const std::vector<glm::vec3>& points() const { return points_; }

    /// The distance in [0, length()] that `d` stands for under `rule`; NaN gives 0.
    float resolveDistance(float d, EndOfPathInstruction rule) const;
    /// Point at distance `d`, interpolated between vertices.
    glm::vec3 pointAtDistance(float d, EndOfPathInstruction rule = EndOfPathInstruction::Loop) const;
    /// Rotation at distance `d`, interpolated (slerp) between vertex rotations.
    glm::quat rotationAtDistance(float d, EndOfPathInstruction rule = EndOfPathInstruction::Loop) const;
    /// Unit forward direction at distance `d` (the path's own direction, also under Reverse).
    glm::vec3 directionAtDistance(float d, EndOfPathInstruction rule = EndOfPathInstruction::Loop) const;
    /// Unit horizontal right at distance `d`.
    glm::vec3 normalAtDistance(float d, EndOfPathInstruction rule = EndOfPathInstruction::Loop) const;

    /// Distance along the path of the point on it closest to `p` (the global closest; 0 for a
    /// non-finite `p`). Uses the spatial index: a few dozen segment tests near the road.
    float closestDistanceTo(glm::vec3 p) const;
    /// The point on the path closest to `p` (vertex 0 for a non-finite `p`).
    glm::vec3 closestPointTo(glm::vec3 p) const;

private:
    /// Segment index and fraction for a distance already in [0, length()].
    struct Location {
        std::size_t index = 0;
        float fraction = 0.0f;
    };

    Location locate(float d) const;
    void finish();
    void computeFrames();

    std::vector<glm::vec3> points_;
    std::vector<glm::vec3> tangents_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::quat> rotations_;
    std::vector<float> distances_;
    SegmentGrid grid_;
    bool closed_ = false;
};

}  // namespace engine
