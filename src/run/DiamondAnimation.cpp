#include "run/DiamondAnimation.hpp"

#include "platform/core/World.hpp"
#include "platform/ui/Animator.hpp"
#include "run/LevelManager.hpp"
#include "services/GameManager.hpp"

namespace quorbel {

namespace {

// The ads' outcomes for the double claim; the panel may be gone by then.
const bool outcomesFilled = [] {
    RunAdOutcomes& outcomes = GameManager::runAdOutcomes();
    outcomes.doubleClaimDeclined = [] {
        if (DiamondAnimation* panel = DiamondAnimation::diamond.get()) panel->finish();
    };
    outcomes.doubleClaimClosed = [](bool rewarded) {
        if (DiamondAnimation* panel = DiamondAnimation::diamond.get()) panel->onRewardedVideoAdClose(rewarded);
    };
    return true;
}();

}  // namespace

void DiamondAnimation::awake() {
    if (!diamond) diamond = this;
    // The show animation's end calls hideDiamonds by name.
    answer("hideDiamonds", [this] { hideDiamonds(); });
}

void DiamondAnimation::onEnable() {
    granted_ = false;
    declined_ = false;
    watching_ = false;
    closing_ = false;
    paid_ = 0;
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
    payOwed();
    finishWhenSettled();
}

void DiamondAnimation::payOwed() {
    // The player left the panel (Home from the pause menu over it) in this frame: what it had
    // not paid by then it never pays, as if the scene were already gone.
    if (world().sceneSwitchAsked()) return;
    // A trigger that comes while the show is still playing starts it over, so one end may
    // stand for two shows: it pays all that is owed, never more.
    while (paid_ < owed()) {
        ++paid_;
        if (GameManager* gm = GameManager::manager.get()) gm->addDiamonds(totalDiamond);
        if (LevelManager* level = LevelManager::manager.get()) level->showDiamondScore();
    }
}

void DiamondAnimation::finishWhenSettled() {
    if (closing_ || watching_ || paid_ < owed()) return;
    if (is2xClimed) {
        startFinishWait();
    } else if (declined_) {
        closing_ = true;
        if (LevelManager* level = LevelManager::manager.get()) level->finishGame();
    }
}

void DiamondAnimation::addDiamond() {
    if (closing_ || watching_ || is2xClimed || declined_) return;
    // The video covers the panel; its controls come back only if it closes without the reward.
    watching_ = true;
    setOfferShown(false);
    if (GameManager* gm = GameManager::manager.get()) gm->showVideoAd(2);
}

void DiamondAnimation::noThanks() {
    if (closing_ || watching_ || is2xClimed || declined_) return;
    declined_ = true;
    setOfferShown(false);
    finishWhenSettled();
}

void DiamondAnimation::onRewardedVideoAdClose(bool isRewarded) {
    if (!watching_) return;
    watching_ = false;
    if (isRewarded) {
        granted_ = true;
        is2xClimed = true;
        // The show plays again; its end pays the second credit and the finish wait follows.
        showDiamond();
    } else {
        setOfferShown(true);
    }
}

void DiamondAnimation::finish() {
    watching_ = false;
    is2xClimed = true;
    setOfferShown(false);
    finishWhenSettled();
}

void DiamondAnimation::startFinishWait() {
    closing_ = true;
    wait(0.5f, [] {
        if (LevelManager* level = LevelManager::manager.get()) level->finishGame();
    });
}

}  // namespace quorbel
