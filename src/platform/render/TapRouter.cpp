/*
 * A press stores the button it hit in pressed_; the release runs the hit test again and clicks
 * only when both tests name the same button.
 */
#include "platform/render/TapRouter.hpp"

#include "platform/core/World.hpp"
#include "platform/ui/UIButton.hpp"
#include "platform/ui/UILayout.hpp"

namespace engine {

void TapRouter::press(const World& world, glm::vec2 windowPoint, glm::vec2 windowSize) {
    // A second press with no release between them first un-presses the old button.
    cancel();
    UIButton* button = UIButton::hitTest(world, UILayout::fromWindowPoint(windowPoint, windowSize), windowSize);
    if (button == nullptr) return;
    button->setPressed(true);
    pressed_ = button;
}

bool TapRouter::release(const World& world, glm::vec2 windowPoint, glm::vec2 windowSize) {
    UIButton* pressed = pressed_.get();
    // Emptied before click() runs, so code the click reaches finds no button held.
    pressed_.reset();
    if (pressed == nullptr) return false;
    pressed->setPressed(false);
    UIButton* under = UIButton::hitTest(world, UILayout::fromWindowPoint(windowPoint, windowSize), windowSize);
    return under == pressed && pressed->click();
}

UIButton* TapRouter::pressedButton() const { return pressed_.get(); }

void TapRouter::cancel() {
    if (UIButton* pressed = pressed_.get()) pressed->setPressed(false);
    pressed_.reset();
}

}  // namespace engine
