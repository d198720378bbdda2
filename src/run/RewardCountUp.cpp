#include "run/RewardCountUp.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ui/Animator.hpp"
#include "platform/ui/UIText.hpp"
#include "run/DiamondAnimation.hpp"
#include "sound/GameAudio.hpp"

namespace quorbel {

void RewardCountUp::update() {
    const auto* animator = gameObject().getComponent<engine::Animator>();
    const auto* panel = gameObject().getComponent<DiamondAnimation>();
    if (animator == nullptr || panel == nullptr) return;
    const int pay = std::max(panel->totalDiamond, 0);
    if (animator->currentState() != "Show") {
        step_ = -1;
        if (amount) amount->text = "+" + std::to_string(pay);
        return;
    }
    const int steps = std::clamp(pay, 1, maxSteps);
    // Step 1 rings as the animation starts and the last one a step before its end, so every
    // step is heard before the credit.
    const int step = std::min(static_cast<int>(animator->normalizedTime() * static_cast<float>(steps)) + 1, steps);
    if (amount) amount->text = "+" + std::to_string(pay * step / steps);
    if (step > step_) GameAudio::play(sounds::diamond, std::exp2(static_cast<float>(step - 1) / 12.0f));
    step_ = step;
}

}  // namespace quorbel
