#pragma once
// A shatterable obstacle made in a test: a group tagged "Parent" standing across the road at
// `z`, with one "Obstacle" part that carries Explode. Running into it with the flash meter
// empty shatters the body; flashed, the wall breaks instead.

#include <glm/vec3.hpp>

#include "level/Explode.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/BoxCollider.hpp"

namespace test_support {

inline engine::GameObject& obstacleWall(engine::World& world, float z) {
    engine::GameObject& group = world.createObject("Wall");
    group.setTag("Parent");
    group.transform().setPosition({0, 0, z});
    engine::GameObject& part = world.createObject("Part", &group);
    part.setTag("Obstacle");
    part.transform().setLocalPosition({0, 0.5f, 0});
    part.addComponent<engine::BoxCollider>(glm::vec3(4, 1, 0.4f), engine::ColliderSettings{.isTrigger = true});
    part.addComponent<quorbel::Explode>();
    return group;
}

}  // namespace test_support
