/*
 * Turns the part about its own Z axis, on top of its rest rotation.
 */
#include "level/ObstacleSwing.hpp"

#include "platform/core/Transform.hpp"

namespace quorbel {

void ObstacleSwing::apply(float offset) { transform().setLocalRotation(restRotation_ * engine::eulerDegrees(glm::vec3(0.0f, 0.0f, offset))); }

}  // namespace quorbel
