#pragma once

#include <glm/vec3.hpp>

namespace engine {

class Collider;

/// The first collider a ray met. The pointer is valid until the end of the current frame.
struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

}  // namespace engine
