#pragma once
// Moves two cubes apart: the first eases to (2.5, 0, 0), the second to (-2.5, 0, 0), each
// frame closing 10 × frame time of the gap. The points are in the frame of this component's
// object as it stands on the first frame (the start gate stands at the level's start, facing
// down the road), so a level whose road begins at the origin heading +Z gets those very world
// points. It runs whatever the level is doing (before the start, paused, after the end).

#include <glm/vec3.hpp>

#include "platform/core/Behaviour.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"

namespace quorbel {

class ObstacleThree : public engine::Cloneable<ObstacleThree, engine::Behaviour> {
public:
    engine::Ref<engine::GameObject> cube1;
    engine::Ref<engine::GameObject> cube2;
    /// World targets of the cubes, set on the first frame.
    glm::vec3 postion2a{0.0f};
    glm::vec3 postion2b{0.0f};

    void start() override;
    void update() override;
};

}  // namespace quorbel
