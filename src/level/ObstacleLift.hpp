#pragma once
// An obstacle part that rises and sinks along its local Y axis (amplitude above and below its rest height).

#include "level/ObstacleMotion.hpp"

namespace quorbel {

class ObstacleLift : public ObstacleMotion {
public:
    std::unique_ptr<engine::Component> clone() const override { return cloneAs<ObstacleLift>(); }

protected:
    void apply(float offset) override;
};

}  // namespace quorbel
