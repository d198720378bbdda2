/*
 * Covers the screen with an image whose alpha runs up to the colour's own alpha when closing, or
 * from it down to nothing otherwise, in unscaled time, then calls `done` once.
 */
#include "platform/ui/ScreenFade.hpp"

#include <algorithm>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UIImage.hpp"

namespace engine {

ScreenFade& ScreenFade::overScreen(World& world, const std::string& name, int sortOrder, bool closing) {
    GameObject& root = world.createObject(name);
    root.addComponent<Canvas>().sortOrder = sortOrder;
    root.addComponent<RectTransform>().stretch();
    auto& image = root.addComponent<UIImage>();
    image.sprite = "rect";
    // A closing screen is on its way out: a tap on it must not reach a button again.
    image.blocksTaps = closing;
    auto& fade = root.addComponent<ScreenFade>();
    fade.closing = closing;
    // Matches the cover update() works out at time zero, so the image doesn't jump when the fade
    // begins to run.
    image.color = Color(glm::vec3(fade.color), closing ? 0.0f : fade.color.w);
    return fade;
}

void ScreenFade::update() {
    elapsed_ += world().time().unscaledDeltaTime();
    const float run = seconds > 0.0f ? std::clamp(elapsed_ / seconds, 0.0f, 1.0f) : 1.0f;
    const float cover = closing ? run : 1.0f - run;
    if (auto* image = gameObject().getComponent<UIImage>()) image->color = Color(glm::vec3(color), color.w * cover);
    if (run < 1.0f) return;
    if (done) {
        // Emptied before the call, because a closing fade stays active at full cover and its next
        // update would call it again.
        auto then = std::move(done);
        done = nullptr;
        then();
    }
    if (!closing) gameObject().setActive(false);
}

}  // namespace engine
