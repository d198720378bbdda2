#include "run/FlashCallout.hpp"

#include "platform/core/World.hpp"
#include "run/LevelManager.hpp"
#include "services/GameManager.hpp"

namespace quorbel {

namespace {

/// The line is the first child, so this behaviour keeps running while the line is hidden.
engine::GameObject* line(engine::GameObject& self) { return self.childOrNull(0); }

}  // namespace

void FlashCallout::start() {
    if (engine::GameObject* l = line(gameObject())) l->setActive(false);
    const GameManager* gm = GameManager::manager.get();
    told_ = gm == nullptr || gm->levelIncrement >= teachingLevels;
}

void FlashCallout::update() {
    engine::GameObject* l = line(gameObject());
    if (l == nullptr) return;
    if (left_ > 0.0f) {
        // Real seconds: a pause or a faster level clock does not cut it short.
        left_ -= world().time().unscaledDeltaTime();
        if (left_ <= 0.0f) l->setActive(false);
        return;
    }
    const LevelManager* level = LevelManager::manager.get();
    if (told_ || level == nullptr || !level->isFlashed) return;
    told_ = true;
    left_ = showFor;
    l->setActive(true);
}

}  // namespace quorbel
