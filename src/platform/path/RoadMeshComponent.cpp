/*
 * Follows the path of the BezierPathComponent on the same object and turns it into two meshes, the
 * shown road and its collision surface, built with the same settings and matrix so that they line
 * up.
 */
#include "platform/path/RoadMeshComponent.hpp"

#include <glm/matrix.hpp>

#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/path/BezierPathComponent.hpp"

namespace engine {

RoadMeshComponent::RoadMeshComponent(const RoadMeshComponent& other)
    : Cloneable(other),
      settings(other.settings),
      colliderSettings(other.colliderSettings),
      roadObject(other.roadObject),
      mesh_(other.mesh_),
      colliderMesh_(other.colliderMesh_) {}

bool RoadMeshComponent::rebuildRoad() {
    if (!id()) return false;  // not on an object: there is no path to follow
    const auto* source = gameObject().getComponent<BezierPathComponent>();
    if (source == nullptr) return false;
    const GameObject* holder = roadObject.get();
    const glm::mat4 toLocal = holder != nullptr ? glm::inverse(holder->transform().localToWorld()) : glm::mat4(1.0f);
    const VertexPath& path = source->path();
    mesh_ = std::make_shared<const Mesh>(buildRoadMesh(path, settings, toLocal));
    colliderMesh_ = std::make_shared<const Mesh>(buildRoadCollider(path, settings, colliderSettings, toLocal));
    // Raised after both pointers are replaced, so a handler that calls mesh() and colliderMesh()
    // gets the pair from this rebuild.
    meshChanged.raise();
    return true;
}

}  // namespace engine
