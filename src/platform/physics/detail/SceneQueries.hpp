#pragma once
// Private to the physics module: include from its .cpp files only (it brings in Bullet).
//
// Shape queries against a Bullet world. Overlaps run the narrow phase (a contact test of a
// temporary sphere), not just the bounding boxes, so a sphere near a box's corner or above a
// mesh's hollow is not reported.

#include <optional>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include <glm/vec3.hpp>

#include "platform/physics/OverlapHit.hpp"
#include "platform/physics/RaycastHit.hpp"

namespace engine {

class SceneQueries {
public:
    /// Colliders whose shapes overlap or touch the sphere, each once.
    static std::vector<OverlapHit> overlapSphere(btCollisionWorld& world, glm::vec3 centre, float radius,
                                                 OverlapTargets targets);
    /// Dynamic and kinematic bodies (boxes and spheres) within `radius` of `centre`, each once.
    static std::vector<OverlapHit> bodiesInSphere(btCollisionWorld& world, glm::vec3 centre, float radius);
    /// The nearest hit along the ray, or nothing; triggers only when `hitTriggers`.
    static std::optional<RaycastHit> raycast(btCollisionWorld& world, glm::vec3 origin, glm::vec3 direction,
                                             float maxDistance, bool hitTriggers);
};

}  // namespace engine
