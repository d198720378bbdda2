/*
 * Drains a ring image as game time passes and declines the offer through LevelManager when none is
 * left; onEnable starts the count afresh.
 */
#include "run/ContinueCountdown.hpp"

#include "platform/core/World.hpp"
#include "platform/ui/UIImage.hpp"
#include "run/LevelManager.hpp"

namespace quorbel {

void ContinueCountdown::onEnable() {
    left_ = seconds;
    running_ = true;
    showFill(1.0f);
}

void ContinueCountdown::update() {
    if (!running_) return;
    left_ -= world().time().deltaTime();
    // With seconds at 0 the ring shows empty instead of dividing by zero, and the offer ends on
    // this update.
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
