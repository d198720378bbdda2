#include "level/ObstacleMotion.hpp"

#include <cmath>
#include <numbers>

#include "platform/core/World.hpp"

namespace quorbel {

void ObstacleMotion::awake() {
    rest_ = transform().localPosition();
    restRotation_ = transform().localRotation();
}

// The first frame shows the starting pose; time starts counting with the first update, which
// runs in the same frame (counting it here as well would run the part a frame ahead).
void ObstacleMotion::start() { pose(); }

void ObstacleMotion::update() {
    elapsed_ += world().time().deltaTime() * speed;
    pose();
}

void ObstacleMotion::pose() {
    const float cycle = period > 1e-3f ? elapsed_ / period + phase : phase;
    apply(amplitude * std::sin(2.0f * std::numbers::pi_v<float> * cycle));
}

}  // namespace quorbel
