#pragma once
// The line that names the flash the first time it comes in each of the first levels: a held
// runner fills the meter, turns flashed and smashes what it touches, and a player who has not
// been told would only see the obstacles burst.

#include "platform/core/Behaviour.hpp"

namespace quorbel {

class FlashCallout : public engine::Cloneable<FlashCallout, engine::Behaviour> {
public:
    /// The levels (as the player counts them, from 1) that name the flash.
    static constexpr int teachingLevels = 3;
    /// Seconds the line stays up.
    float showFor = 1.6f;

    void start() override;
    void update() override;

private:
    bool told_ = false;
    float left_ = 0.0f;
};

}  // namespace quorbel
