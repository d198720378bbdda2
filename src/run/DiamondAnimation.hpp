#pragma once
// The level-complete reward panel: when it is shown it plays its show animation, whose end
// credits the level's diamonds; if a rewarded video is ready it offers to double them, and
// then hands over to the level-complete menu.
//
// Whatever the player taps and whenever, the panel pays exactly once the level's diamonds, or
// twice after a video that granted its reward, and never closes under a video: a decline made
// before the credit waits for it, the controls are gone while a video plays and for good once
// one has granted, and the replay after a granted video pays whatever is still owed.

#include "platform/core/Behaviour.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Ref.hpp"

namespace quorbel {

class DiamondAnimation : public engine::Behaviour {
public:
    /// The panel of the current level scene; empty once its scene is gone.
    static inline engine::Ref<DiamondAnimation> diamond;
    static DiamondAnimation* getInstance() { return diamond.get(); }

    /// Diamonds one credit adds (the level's pay).
    int totalDiamond = 0;
    engine::Ref<engine::GameObject> claimButton;
    engine::Ref<engine::GameObject> noThanksButton;

    void showDiamond();
    /// The end of the show animation: pays every credit owed so far.
    void hideDiamonds();
    /// The double claim: asks for the rewarded video.
    void addDiamond();
    /// Declines the double claim: the level-complete menu as soon as the credit is in.
    void noThanks();
    void onRewardedVideoAdClose(bool isRewarded);
    /// The offer ends without a video (none could be shown): the finish wait once the credit
    /// is in.
    void finish();
    void showRewardedVideoAd() {}

    /// True once nothing is left to decide: no offer was made, or a video granted.
    bool doubleClaimed() const { return is2xClimed; }
    /// Credits paid in this showing of the panel.
    int creditsPaid() const { return paid_; }

protected:
    void awake() override;
    void onEnable() override;

private:
    void setOfferShown(bool shown);
    void payOwed();
    void finishWhenSettled();
    void startFinishWait();
    int owed() const { return granted_ ? 2 : 1; }

    bool is2xClimed = false;
    bool granted_ = false;
    bool declined_ = false;
    bool watching_ = false;
    bool closing_ = false;
    int paid_ = 0;
};

}  // namespace quorbel
