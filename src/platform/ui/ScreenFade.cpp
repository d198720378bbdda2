#include "platform/ui/ScreenFade.hpp"

#include <algorithm>

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/ui/UIImage.hpp"

namespace engine {

void ScreenFade::update() {
    elapsed_ += world().time().unscaledDeltaTime();
    const float left = seconds > 0.0f ? std::clamp(1.0f - elapsed_ / seconds, 0.0f, 1.0f) : 0.0f;
    if (auto* image = gameObject().getComponent<UIImage>()) image->color = Color(glm::vec3(color), color.w * left);
    if (left <= 0.0f) gameObject().setActive(false);
}

}  // namespace engine
