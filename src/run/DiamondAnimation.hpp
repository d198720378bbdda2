#pragma once
// The level-complete reward panel: when it is shown it plays its show animation, whose end
// credits the level's diamonds; if a rewarded video is ready it offers to double them, and
// then hands over to the level-complete menu.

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
    /// The credit; called when the show animation ends.
    void hideDiamonds();
    /// The double claim: asks for the rewarded video.
    void addDiamond();
    /// Declines the double claim: the level-complete menu at once.
    void noThanks();
    void onRewardedVideoAdClose(bool isRewarded);
    /// The finish wait: 0.5 s, then the level-complete menu.
    void finish();
    void showRewardedVideoAd() {}

    bool doubleClaimed() const { return is2xClimed; }

protected:
    void awake() override;
    void onEnable() override;

private:
    void setOfferShown(bool shown);

    bool is2xClimed = false;
};

}  // namespace quorbel
