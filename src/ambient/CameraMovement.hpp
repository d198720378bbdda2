#pragma once
// Makes the level camera trail the player body with exponential smoothing. Only the position
// moves; the camera keeps the rotation its scene gave it.

#include <glm/vec3.hpp>

#include "platform/core/Behaviour.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"

namespace quorbel {

class CameraMovement : public engine::Cloneable<CameraMovement, engine::Behaviour> {
public:
    /// What the camera follows; looked up (the first active player body) while unset or gone.
    engine::Ref<engine::GameObject> target;
    /// Approach rate per second.
    float smoothSpeed = 0.125f;
    /// World-space offset of the camera from the target.
    glm::vec3 offset{0.0f};

    /// Runs after every update, so the camera sees where the body went this frame.
    void lateUpdate() override;
};

}  // namespace quorbel
