#pragma once
// A diamond picture of the reward panel with its animator; it has no behaviour of its own.

#include "platform/core/Behaviour.hpp"
#include "platform/core/Ref.hpp"

namespace engine {
class Animator;
}

namespace quorbel {

class Diamond : public engine::Cloneable<Diamond, engine::Behaviour> {
public:
    engine::Ref<engine::Animator> animator;

protected:
    void onEnable() override {}
};

}  // namespace quorbel
