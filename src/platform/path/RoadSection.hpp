#pragma once
// The road's cross-section at each vertex of its path, and the move of a built mesh into the
// space of the object that holds it. The shown road and its collider are both built from these
// sections, so the collider's every vertex lies on the shown road's surface.

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/path/RoadMeshBuilder.hpp"

namespace engine {

struct Mesh;
class VertexPath;

/// The road's cross-section at one path vertex.
struct RoadSection {
    glm::vec3 topLeft;
    glm::vec3 topRight;
    glm::vec3 bottomLeft;
    glm::vec3 bottomRight;
    /// Unit axis across the road, left to right.
    glm::vec3 right;
    /// Unit axis out of the top surface.
    glm::vec3 up;
    /// Distance of the vertex along the path.
    float distance;
    /// Texture coordinate along the road (distance times textureTiling).
    float v;
};

/// `settings` with every unusable value replaced by its default.
RoadSettings sanitizedRoadSettings(RoadSettings settings);

/// One section per path vertex, for settings already sanitised.
std::vector<RoadSection> roadSections(const VertexPath& path, const RoadSettings& settings);

/// Moves `mesh`'s positions and normals by `toSpace`; a mirroring matrix also flips every
/// triangle's winding so faces still point out.
void moveMeshIntoSpace(Mesh& mesh, const glm::mat4& toSpace);

}  // namespace engine
