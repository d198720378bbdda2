#pragma once
// Turns its object about its own Z axis (loading spinners).

#include "ambient/Rotator.hpp"

namespace quorbel {

class LoadingRotation : public Rotator {
public:
    LoadingRotation() : Rotator({0, 0, 1}) {}
    std::unique_ptr<engine::Component> clone() const override { return cloneAs<LoadingRotation>(); }
};

}  // namespace quorbel
