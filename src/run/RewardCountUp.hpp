#pragma once
// The reward panel's count-up: while its show animation plays, the amount label counts from
// +0 to the level's pay and each step rings a ping, a semitone higher than the one before.
// At most `maxSteps` pings, so a large pay counts in larger steps rather than buzzing.

#include "platform/core/Behaviour.hpp"
#include "platform/core/Ref.hpp"

namespace engine {
class UIText;
}

namespace quorbel {

class RewardCountUp : public engine::Behaviour {
public:
    static constexpr int maxSteps = 12;
    /// The label that counts; its text is "+" and the count.
    engine::Ref<engine::UIText> amount;

protected:
    void update() override;

private:
    int step_ = -1;
};

}  // namespace quorbel
