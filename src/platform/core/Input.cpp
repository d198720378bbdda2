#include "platform/core/Input.hpp"

namespace engine {

void Input::pressPointer(glm::vec2 position) {
    position_ = position;
    rawHeld_ = true;
    pressed_ = true;
}

void Input::releasePointer(glm::vec2 position) {
    position_ = position;
    rawHeld_ = false;
    released_ = true;
}

void Input::setPointerHeld(bool held) {
    if (held && !rawHeld_) pressPointer();
    if (!held && rawHeld_) releasePointer();
}

void Input::beginFrame() {
    // A press and a release between two frames (a quick tap) yield both edges in one frame.
    down_ = pressed_;
    up_ = released_;
    held_ = rawHeld_;
    pressed_ = false;
    released_ = false;
}

}  // namespace engine
