#include "platform/ui/UIButton.hpp"

#include <algorithm>
#include <vector>

#include "platform/audio/Audio.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UIImage.hpp"
#include "platform/ui/UILayout.hpp"

namespace engine {

namespace {

// What a tap at a point meets on one canvas: nothing, or the topmost target and the button
// it gives the tap to (nullptr when a blocking image swallows it).
struct TapResult {
    bool hit = false;
    UIButton* button = nullptr;
};

UIButton* clickableOn(const GameObject& object) {
    for (const auto& c : object.components()) {
        auto* button = dynamic_cast<UIButton*>(c.get());
        if (button != nullptr && button->canClick()) return button;
    }
    return nullptr;
}

bool blocksTaps(const GameObject& object) {
    const auto* image = object.getComponent<UIImage>();
    return image != nullptr && image->blocksTaps && image->enabled();
}

UIButton* nearestClickable(const GameObject& from, const GameObject& canvasObject) {
    for (const GameObject* o = &from; o != nullptr; o = o == &canvasObject ? nullptr : o->parent()) {
        if (UIButton* button = clickableOn(*o)) return button;
    }
    return nullptr;
}

TapResult tapOn(const Canvas& canvas, glm::vec2 point, glm::vec2 windowSize) {
    TapResult result;
    // Drawing order: the last target under the point is the one on top.
    UILayout::forEachRect(canvas, windowSize, [&](GameObject& object, const UIRect& rect) {
        if (!rect.contains(point)) return;
        if (UIButton* button = clickableOn(object)) {
            result = TapResult{true, button};
        } else if (blocksTaps(object)) {
            result = TapResult{true, nearestClickable(object, canvas.gameObject())};
        }
    });
    return result;
}

}  // namespace

bool UIButton::canClick() const {
    // A screen whose scene is on its way out takes no more taps: the choice was made.
    return interactable && isActiveAndEnabled() && !isBeingDestroyed() && !world().sceneSwitchAsked();
}

bool UIButton::click() {
    if (!canClick()) return false;
    if (Audio* audio = Audio::of(world())) audio->buttonClicked();
    onClick.raise();
    return true;
}

void UIButton::setPressed(bool pressed) { pressed_ = pressed && canClick(); }

UIButton* UIButton::hitTest(const Canvas& canvas, glm::vec2 point, glm::vec2 windowSize) {
    return tapOn(canvas, point, windowSize).button;
}

UIButton* UIButton::hitTest(const World& world, glm::vec2 point, glm::vec2 windowSize) {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : world.findObjectsOfType<Canvas>()) {
        if (UILayout::rootCanvas(canvas->gameObject()) == canvas) roots.push_back(canvas);
    }
    // findObjectsOfType lists roots in scene order; a stable sort keeps the later root on top
    // among equal sort orders once the list is walked from the back.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        if (TapResult r = tapOn(**it, point, windowSize); r.hit) return r.button;
    }
    return nullptr;
}

}  // namespace engine
