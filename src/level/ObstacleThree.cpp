#include "level/ObstacleThree.hpp"

#include <algorithm>

#include "platform/core/World.hpp"

namespace quorbel {

void ObstacleThree::start() {
    // Turned and moved with the object, never scaled: the cubes clear a road of the same width
    // wherever it runs.
    const engine::Transform& frame = transform();
    postion2a = frame.position() + frame.rotation() * glm::vec3(2.5f, 0.0f, 0.0f);
    postion2b = frame.position() + frame.rotation() * glm::vec3(-2.5f, 0.0f, 0.0f);
}

void ObstacleThree::update() {
    // The clamp prevents overshoot: a 0.02 s frame closes a fifth of the gap, and 0.1 s or more
    // closes all of it.
    const float f = std::clamp(10.0f * world().time().deltaTime(), 0.0f, 1.0f);
    if (cube1) cube1->transform().setPosition(cube1->transform().position() + (postion2a - cube1->transform().position()) * f);
    if (cube2) cube2->transform().setPosition(cube2->transform().position() + (postion2b - cube2->transform().position()) * f);
}

}  // namespace quorbel
