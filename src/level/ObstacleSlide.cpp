/*
 * Offsets local X from the rest position, keeping the resting Y and Z.
 */
#include "level/ObstacleSlide.hpp"

#include "platform/core/Transform.hpp"

namespace quorbel {

void ObstacleSlide::apply(float offset) { transform().setLocalPosition(rest_ + glm::vec3(offset, 0.0f, 0.0f)); }

}  // namespace quorbel
