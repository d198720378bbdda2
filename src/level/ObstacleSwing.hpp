#pragma once
// An obstacle part that swings about its local Z axis like a pendulum (amplitude in degrees).

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "level/ObstacleMotion.hpp"

namespace quorbel {

class ObstacleSwing : public ObstacleMotion {
public:
    std::unique_ptr<engine::Component> clone() const override { return cloneAs<ObstacleSwing>(); }

protected:
    void awake() override;
    void apply(float offset) override;

private:
    glm::vec3 rest_{0.0f};
    glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace quorbel
