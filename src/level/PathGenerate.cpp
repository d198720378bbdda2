#include "level/PathGenerate.hpp"

#include "platform/core/World.hpp"
#include "platform/graphics/MeshRenderer.hpp"
#include "platform/path/BezierPathComponent.hpp"
#include "platform/path/RoadMeshComponent.hpp"
#include "platform/physics/MeshCollider.hpp"

namespace quorbel {

void PathGenerate::start() {
    if (!pathGenerate) pathGenerate = this;
    auto* pathComponent = gameObject().getComponent<engine::BezierPathComponent>();
    if (pathComponent == nullptr) return;
    const engine::VertexPath& path = pathComponent->path();
    const glm::vec3 first = path.point(0);
    const glm::vec3 last = path.point(path.vertexCount() - 1);

    // The markers are moved, never turned.
    if (startMarker) startMarker->transform().setPosition(first);
    if (end) end->transform().setPosition(last);
    if (player && startMarker && startMarker->childCount() > 1) {
        // 1.0 above the start of the road, wherever it lies: the body then settles on it under gravity.
        const glm::vec3 mark = startMarker->child(1).transform().position();
        player->transform().setPosition(glm::vec3(mark.x, mark.y + 1.0f, mark.z));
    }
    endPointPostion = last;
    buildRoad();
}

void PathGenerate::buildRoad() {
    auto* builder = gameObject().getComponent<engine::RoadMeshComponent>();
    if (builder == nullptr || !builder->rebuildRoad() || !roadMesh) return;
    if (auto* renderer = roadMesh->getComponent<engine::MeshRenderer>()) renderer->mesh = builder->mesh();
    // Only the top collides, at the collider's own resolution: the body and the pieces rest on
    // it, and the underside and sides would quadruple the collider build for nothing anyone touches.
    roadMesh->addComponent<engine::MeshCollider>(builder->colliderMesh());
}

}  // namespace quorbel
