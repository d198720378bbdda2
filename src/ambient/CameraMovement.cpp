/*
 * Closes part of the remaining gap to the target each frame, and does nothing while no body
 * exists.
 */
#include "ambient/CameraMovement.hpp"

#include <algorithm>

#include "level/PlayerMovement.hpp"
#include "platform/core/World.hpp"

namespace quorbel {

void CameraMovement::lateUpdate() {
    if (!target) {
        PlayerMovement* body = world().findObjectOfType<PlayerMovement>();
        if (body == nullptr) return;
        target = &body->gameObject();
    }
    const glm::vec3 desired = target->transform().position() + offset;
    // The clamp stops a long frame overshooting: 0.125 * 0.016 s moves 0.002 of the gap, 8 s or
    // more all of it.
    const float factor = std::clamp(smoothSpeed * world().time().deltaTime(), 0.0f, 1.0f);
    const glm::vec3 current = transform().position();
    transform().setPosition(current + (desired - current) * factor);
}

}  // namespace quorbel
