#include "level/ObstacleMotion.hpp"

#include <cmath>
#include <numbers>

#include "platform/core/World.hpp"

namespace quorbel {

void ObstacleMotion::start() { update(); }

void ObstacleMotion::update() {
    elapsed_ += world().time().deltaTime() * speed;
    const float cycle = period > 1e-3f ? elapsed_ / period + phase : phase;
    apply(amplitude * std::sin(2.0f * std::numbers::pi_v<float> * cycle));
}

}  // namespace quorbel
