#pragma once
// Turns pointer presses and releases into button clicks: a press takes the topmost button
// under it (UIButton::hitTest) and shows it pressed; the release clicks it only when it is
// still over that same button, so sliding off a button cancels the tap as players expect.

#include <glm/vec2.hpp>

#include "platform/core/Ref.hpp"

namespace engine {

class UIButton;
class World;

class TapRouter {
public:
    /// The pointer went down at `windowPoint` (window pixels, y down) in a window of `windowSize`.
    void press(const World& world, glm::vec2 windowPoint, glm::vec2 windowSize);
    /// The pointer went up there; clicks the pressed button when the release is over it.
    /// True when a button was clicked.
    bool release(const World& world, glm::vec2 windowPoint, glm::vec2 windowSize);
    /// Forgets a press without clicking (the window lost the pointer).
    void cancel();
    /// The button held down now, or nullptr.
    UIButton* pressedButton() const;

private:
    Ref<UIButton> pressed_;
};

}  // namespace engine
