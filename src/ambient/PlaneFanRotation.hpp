#pragma once
// Turns its object about its own X axis (propellers).

#include "ambient/Rotator.hpp"

namespace quorbel {

class PlaneFanRotation : public Rotator {
public:
    PlaneFanRotation() : Rotator({1, 0, 0}) {}
    std::unique_ptr<engine::Component> clone() const override { return cloneAs<PlaneFanRotation>(); }
};

}  // namespace quorbel
