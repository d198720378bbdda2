/*
 * Each update turns by 36 degrees times the frame time: 0.6 at 1/60 s.
 */
#include "ambient/RotateBackground.hpp"

#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"

namespace quorbel {

void RotateBackground::update() { transform().rotate(glm::vec3(0.0f, 0.0f, 72.0f) * 0.5f * world().time().deltaTime()); }

}  // namespace quorbel
