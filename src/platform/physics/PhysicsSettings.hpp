#pragma once

#include <glm/vec3.hpp>

namespace engine {

/// Options of a PhysicsWorld: `PhysicsSettings{.maxSubSteps = 2}`.
struct PhysicsSettings {
    /// Acceleration applied to every body that uses gravity, in m/s².
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    /// Length of one simulation sub-step, in seconds of scaled game time.
    float fixedStep = 1.0f / 60.0f;
    /// Most sub-steps one frame may run; time beyond that is dropped so a slow frame can't
    /// snowball into slower ones.
    int maxSubSteps = 4;
};

}  // namespace engine
