#pragma once
// An obstacle part that turns steadily about one of its own axes: amplitude degrees every
// period (360: one full turn), starting `phase` of a cycle in. Paddle wheels, sweeping arms
// and rings: a steady turn is a motion too, so it waits for the first press like the others.

#include <glm/vec3.hpp>

#include "level/ObstacleMotion.hpp"

namespace quorbel {

class ObstacleSpin : public ObstacleMotion {
public:
    ObstacleSpin() { amplitude = 360.0f; }

    /// The part's own axis it turns about (Y: flat across the road; Z: like a wheel facing the runner).
    glm::vec3 axis{0.0f, 1.0f, 0.0f};

    std::unique_ptr<engine::Component> clone() const override;

protected:
    void apply(float offset) override;
    /// The share of the current turn: the angle stays small however long the level runs.
    float wave(float cycle) const override;
};

}  // namespace quorbel
