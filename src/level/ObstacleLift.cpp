/*
 * Sets the height from the rest position each time, so offsets never accumulate.
 */
#include "level/ObstacleLift.hpp"

#include "platform/core/Transform.hpp"

namespace quorbel {

void ObstacleLift::apply(float offset) { transform().setLocalPosition(rest_ + glm::vec3(0.0f, offset, 0.0f)); }

}  // namespace quorbel
