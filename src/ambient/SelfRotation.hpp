#pragma once
// Turns its object about its own vertical axis (skins in the shop, decorations).

#include "ambient/Rotator.hpp"

namespace quorbel {

class SelfRotation : public Rotator {
public:
    SelfRotation() : Rotator({0, 1, 0}) {}
    std::unique_ptr<engine::Component> clone() const override { return cloneAs<SelfRotation>(); }
};

}  // namespace quorbel
