#pragma once
// An obstacle part that slides side to side along its local X axis.

#include "level/ObstacleMotion.hpp"

namespace quorbel {

class ObstacleSlide : public ObstacleMotion {
public:
    std::unique_ptr<engine::Component> clone() const override { return cloneAs<ObstacleSlide>(); }

protected:
    void apply(float offset) override;
};

}  // namespace quorbel
