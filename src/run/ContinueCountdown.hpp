#pragma once
// The continue offer's countdown: while the offer is up, the ring on the menu's child 0 empties
// over a few seconds; when it is empty the offer is declined (the restart menu follows).
// Taking the offer stops it.

#include "platform/core/Behaviour.hpp"

namespace quorbel {

class ContinueCountdown : public engine::Cloneable<ContinueCountdown, engine::Behaviour> {
public:
    /// Seconds of game time the offer stays up.
    float seconds = 5.0f;

    /// Stops counting (the player took the offer).
    void stop() { running_ = false; }
    bool running() const { return running_; }

    void onEnable() override;
    void update() override;

private:
    void showFill(float fill);

    float left_ = 0.0f;
    bool running_ = false;
};

}  // namespace quorbel
