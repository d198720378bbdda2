/*
 * Runs the reward panel: enabling it triggers the show animation, whose end calls hideDiamonds to
 * credit the pay, and is2xClimed then decides whether the panel closes by itself. Without a loaded
 * rewarded video the flag is set from the start, so one credit leads to finish. With one, the
 * panel waits for noThanks or for a watched video, which sets the flag and plays the animation
 * again for a second credit.
 */
#include "run/DiamondAnimation.hpp"

#include "platform/core/World.hpp"
#include "platform/ui/Animator.hpp"
#include "run/LevelManager.hpp"
#include "services/GameManager.hpp"

namespace quorbel {

void DiamondAnimation::awake() {
    if (!diamond) diamond = this;
    // The show animation's end calls hideDiamonds by name.
    answer("hideDiamonds", [this] { hideDiamonds(); });
}

void DiamondAnimation::onEnable() {
    showDiamond();
    const GameManager* gm = GameManager::manager.get();
    if (gm != nullptr && gm->isRewardedLoaded()) {
        setOfferShown(true);
        is2xClimed = false;
    } else {
        setOfferShown(false);
        // Nothing to offer: finish by itself after the credit.
        is2xClimed = true;
    }
}

void DiamondAnimation::setOfferShown(bool shown) {
    if (claimButton) claimButton->setActive(shown);
    if (noThanksButton) noThanksButton->setActive(shown);
}

void DiamondAnimation::showDiamond() {
    if (auto* animator = gameObject().getComponent<engine::Animator>()) animator->setTrigger("showDiamond");
}

void DiamondAnimation::hideDiamonds() {
    // The stored total is written before the one in memory grows, so both end equal.
    if (GameManager* gm = GameManager::manager.get()) gm->setDiamondScore(totalDiamond);
    if (LevelManager* level = LevelManager::manager.get()) level->incrementDiamondScore(totalDiamond);
    // While the flag is false the offer is still open, so the panel stays up after the first
    // credit.
    if (is2xClimed) finish();
}

void DiamondAnimation::addDiamond() {
    if (GameManager* gm = GameManager::manager.get()) gm->showVideoAd(2);
}

void DiamondAnimation::noThanks() {
    if (LevelManager* level = LevelManager::manager.get()) level->finishGame();
}

void DiamondAnimation::onRewardedVideoAdClose(bool isRewarded) {
    if (isRewarded) {
        is2xClimed = true;
        showDiamond();
    } else {
        setOfferShown(true);
    }
}

void DiamondAnimation::finish() {
    // The callback captures nothing and looks the manager up when the wait ends.
    wait(0.5f, [] {
        if (LevelManager* level = LevelManager::manager.get()) level->finishGame();
    });
}

}  // namespace quorbel
