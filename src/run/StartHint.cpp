/*
 * Deactivates its own object as soon as a press begins or is already held.
 */
#include "run/StartHint.hpp"

#include "platform/core/World.hpp"

namespace quorbel {

void StartHint::update() {
    if (world().input().pointerDown() || world().input().pointerHeld()) gameObject().setActive(false);
}

}  // namespace quorbel
