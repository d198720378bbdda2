#include "ambient/Rotator.hpp"

#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"

namespace quorbel {

void Rotator::update() {
    // rotation × frame time first, then × speed: the order the rate is defined in.
    const float turn = (rotation * world().time().deltaTime()) * speed;
    transform().rotate(axis_ * turn);
}

}  // namespace quorbel
