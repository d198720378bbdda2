#pragma once
// The "hold to run" hint of a level: it goes away the first time the player presses.

#include "platform/core/Behaviour.hpp"

namespace quorbel {

class StartHint : public engine::Cloneable<StartHint, engine::Behaviour> {
public:
    void update() override;
};

}  // namespace quorbel
