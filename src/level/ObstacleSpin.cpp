/*
 * Turns a part about one axis, measured from its rest rotation.
 */
#include "level/ObstacleSpin.hpp"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Transform.hpp"

namespace quorbel {

std::unique_ptr<engine::Component> ObstacleSpin::clone() const {
    auto copy = cloneAs<ObstacleSpin>();
    // cloneAs copies only the shared settings; without this a copy would keep the default axis.
    static_cast<ObstacleSpin&>(*copy).axis = axis;
    return copy;
}

void ObstacleSpin::apply(float offset) {
    transform().setLocalRotation(restRotation_ * glm::angleAxis(glm::radians(offset), axis));
}

// Cycle 2.25 gives 0.25: 90 degrees at amplitude 360.
float ObstacleSpin::wave(float cycle) const { return cycle - std::floor(cycle); }

}  // namespace quorbel
