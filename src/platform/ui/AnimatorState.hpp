#pragma once
// One state of an Animator: how long it lasts and what happens when its time is up.

#include <limits>
#include <string>

namespace engine {

struct AnimatorState {
    /// The state's name, unique within its animator.
    std::string name{};
    /// Seconds the state lasts; infinity (the default) holds it until a trigger or play().
    float duration = std::numeric_limits<float>::infinity();
    /// Message sent to the animator's object once the time is up; empty for none.
    std::string endEvent{};
    /// State entered once the time is up; empty to stay at the end of this one.
    std::string next{};
};

}  // namespace engine
