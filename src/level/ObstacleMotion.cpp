#include "level/ObstacleMotion.hpp"

#include <cmath>
#include <numbers>

#include "platform/core/World.hpp"
#include "run/LevelManager.hpp"

namespace quorbel {

void ObstacleMotion::awake() {
    rest_ = transform().localPosition();
    restRotation_ = transform().localRotation();
}

// The first frame shows the starting pose; time starts counting with the first update, which
// runs in the same frame (counting it here as well would run the part a frame ahead).
void ObstacleMotion::start() { pose(); }

void ObstacleMotion::update() {
    if (!clockRunning()) return;
    elapsed_ += world().time().deltaTime() * speed;
    pose();
}

bool ObstacleMotion::clockRunning() const {
    const LevelManager* level = LevelManager::manager.get();
    return level == nullptr || level->runClockRunning(world().input());
}

float ObstacleMotion::wave(float cycle) const { return std::sin(2.0f * std::numbers::pi_v<float> * cycle); }

void ObstacleMotion::pose() {
    const float cycle = period > 1e-3f ? elapsed_ / period + phase : phase;
    apply(amplitude * wave(cycle));
}

}  // namespace quorbel
