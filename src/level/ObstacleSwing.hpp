#pragma once
// An obstacle part that swings about its local Z axis like a pendulum (amplitude in degrees).

#include "level/ObstacleMotion.hpp"

namespace quorbel {

class ObstacleSwing : public ObstacleMotion {
public:
    std::unique_ptr<engine::Component> clone() const override { return cloneAs<ObstacleSwing>(); }

protected:
    void apply(float offset) override;
};

}  // namespace quorbel
