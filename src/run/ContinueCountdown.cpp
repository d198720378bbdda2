#include "run/ContinueCountdown.hpp"

#include <cmath>

#include "platform/core/World.hpp"
#include "platform/ui/UIImage.hpp"
#include "run/LevelManager.hpp"
#include "sound/GameAudio.hpp"

namespace quorbel {

void ContinueCountdown::onEnable() {
    left_ = seconds;
    running_ = true;
    showFill(1.0f);
}

void ContinueCountdown::update() {
    if (!running_) return;
    // The pause menu over the offer holds it: a pause must not cost the player the continue.
    if (const LevelManager* level = LevelManager::manager.get(); level != nullptr && level->isGamePaused) return;
    const float before = left_;
    left_ -= world().time().deltaTime();
    // A tick as each whole second begins: at 5, 4, 3, 2 and 1 seconds left.
    if (left_ > 0.0f && (std::ceil(left_) < std::ceil(before) || before == seconds)) GameAudio::play(sounds::tick, left_ <= 1.0f ? 1.5f : 1.0f);
    showFill(seconds > 0.0f ? left_ / seconds : 0.0f);
    if (left_ > 0.0f) return;
    running_ = false;
    if (LevelManager* level = LevelManager::manager.get()) level->noThanks();
}

void ContinueCountdown::showFill(float fill) {
    engine::GameObject* ring = gameObject().childOrNull(0);
    if (auto* image = ring != nullptr ? ring->getComponent<engine::UIImage>() : nullptr) image->setFillAmount(fill);
}

}  // namespace quorbel
