#pragma once
// Builds the road's collision surface: the top of the shown road (RoadMeshBuilder) at a
// resolution made for collision. The shown road has a section at every path vertex (a few
// tenths of a unit apart, so bends look round), which makes its top rows of thin triangles;
// a body or a cube over them touches several at once, and every triangle costs the physics
// engine a test. The collider keeps only the sections it needs: it runs a pair of triangles
// from one kept section as far along the road as the shown top stays within `heightTolerance`
// of it (measured along the road's up, to half the tolerance at the left edge, centre and
// right edge of every section it skips and half-way along every row it covers, so that it
// holds between them), and at most `maxSpan` of the road's length. On a bend the straight chord
// between two kept sections cuts inside the shown outer edge, so every section reaches
// `edgeMargin` past both edges, and no span is kept whose chord would leave any of the shown
// road's edge uncovered. On a straight, level road that is one pair of triangles per
// `maxSpan`; on the shipped levels some eight times fewer triangles than the shown top.
//
// The result is the top surface alone, one submesh, wound as the shown top (faces point up
// out of the road), in the space `toSpace` moves it to, as RoadMeshBuilder's. A path of one
// vertex gives vertices but no triangles.

#include <glm/mat4x4.hpp>

#include "platform/core/Mesh.hpp"
#include "platform/path/RoadMeshBuilder.hpp"

namespace engine {

class VertexPath;

/// How closely the collider follows the shown road.
struct RoadColliderSettings {
    /// Largest gap, along the road's up, between the collider and the shown top. A contact's
    /// own slack (Bullet's margin, 0.04) is twenty times this: nothing resting on the road can
    /// tell the two surfaces apart.
    float heightTolerance = 0.002f;
    /// How far the collider reaches past each edge of the shown top, the room a chord across a
    /// bend needs to keep covering the shown edge.
    float edgeMargin = 0.05f;
    /// Longest stretch of road one pair of triangles spans, so no triangle is far longer than wide.
    float maxSpan = 12.0f;
};

/// The collision surface of the road `buildRoadMesh(path, road, toSpace)` shows.
Mesh buildRoadCollider(const VertexPath& path, const RoadSettings& road, const RoadColliderSettings& collider = {},
                       const glm::mat4& toSpace = glm::mat4(1.0f));

}  // namespace engine
