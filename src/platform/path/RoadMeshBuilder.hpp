#pragma once
// Builds the road's solid strip along a VertexPath: the top surface (submesh 0) and the
// underside with the two sides (submesh 1), for the renderer and the physics collider alike.
//
// Shape: at each path vertex the top edge runs from centre - right * width/2 to
// centre + right * width/2 (the width there, see RoadSettings::widths), with the path on the
// top surface; the underside lies `thickness`
// below along the road's down axis. The ends are left open. Each of the four faces is its own
// strip of two vertices per path vertex, so faces meet with hard edges and no vertex is shared
// between faces (no search for duplicates). Vertices: 8 per path vertex. Triangles: 8 per path
// segment (2 top, 2 underside, 2 per side), 0 for a path of one vertex.
//
// Winding: for every triangle (a, b, c), cross(b - a, c - a) points out of the road, along the
// vertex normals: counter-clockwise seen from outside in a right-handed view (the OpenGL and
// Bullet convention). Seen through the engine's left-handed axes (+X right, +Y up, +Z into
// the screen) the same triangles appear clockwise.
//
// UVs: u runs 0..1 across each face (left to right on top), v = distance along the path times
// textureTiling, so a texture repeats along the road.

#include <cstddef>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/core/Mesh.hpp"

namespace engine {

class VertexPath;

/// Shape of the road mesh.
struct RoadSettings {
    /// Width of the top surface in world units (non-positive or non-finite: the default).
    float width = 4.0f;
    /// Depth from the top surface to the underside (negative or non-finite: the default).
    float thickness = 0.15f;
    /// Keeps the top horizontal: its normal is world up whatever the path's slope.
    bool flattenSurface = false;
    /// Texture repeats per unit of path length (non-finite: the default).
    float textureTiling = 1.0f;
    /// Narrower and wider stretches: (distance along the path, width) points in order of
    /// distance; the width changes linearly between two points and holds at the first before
    /// it and at the last after it. Empty: `width` all the way. A point out of order or with
    /// an unusable number is dropped.
    std::vector<glm::vec2> widths{};
};

/// The top's width at `distance` along the path, for sanitised settings.
float roadWidthAt(const RoadSettings& settings, float distance);

/// Index of the top surface among the road mesh's submeshes.
inline constexpr std::size_t kRoadTopSubmesh = 0;
/// Index of the underside-and-sides submesh.
inline constexpr std::size_t kRoadUndersideSubmesh = 1;

/// The road along `path` (world space) as a mesh whose positions and normals are moved by
/// `toSpace` (e.g. the inverse of the holding object's local-to-world matrix). Always has the
/// two submeshes; a path of one vertex gives a mesh with vertices but no triangles.
Mesh buildRoadMesh(const VertexPath& path, const RoadSettings& settings, const glm::mat4& toSpace = glm::mat4(1.0f));

}  // namespace engine
