#pragma once
// Turns its object about its own Z axis at a fixed 36 degrees per second (menu backdrops).

#include "platform/core/Behaviour.hpp"

namespace quorbel {

class RotateBackground : public engine::Cloneable<RotateBackground, engine::Behaviour> {
public:
    void update() override;
};

}  // namespace quorbel
