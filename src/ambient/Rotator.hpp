#pragma once
// A steady turn about one of the object's own axes: (rotation × frame time) × speed degrees a
// frame, on top of the current orientation. The named rotators pick the axis.

#include <memory>

#include <glm/vec3.hpp>

#include "platform/core/Behaviour.hpp"

namespace quorbel {

class Rotator : public engine::Behaviour {
public:
    /// Multiplier of the rate.
    float speed = 1.0f;
    /// Rate in degrees per second before the multiplier.
    float rotation = 0.0f;

    void update() override;
    /// The object's own axis this rotator turns about.
    glm::vec3 axis() const { return axis_; }

protected:
    explicit Rotator(glm::vec3 axis) : axis_(axis) {}

    /// A copy of this rotator as a T (for templates).
    template <class T>
    std::unique_ptr<engine::Component> cloneAs() const {
        auto copy = std::make_unique<T>();
        copy->speed = speed;
        copy->rotation = rotation;
        copy->copyBaseState(*this);
        return copy;
    }

private:
    glm::vec3 axis_;
};

}  // namespace quorbel
