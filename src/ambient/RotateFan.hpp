#pragma once
// Turns its object about its own vertical axis (fans).

#include "ambient/Rotator.hpp"

namespace quorbel {

class RotateFan : public Rotator {
public:
    RotateFan() : Rotator({0, 1, 0}) {}
    std::unique_ptr<engine::Component> clone() const override { return cloneAs<RotateFan>(); }
};

}  // namespace quorbel
