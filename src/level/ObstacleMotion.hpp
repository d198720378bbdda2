#pragma once
// A periodic motion of an obstacle part: the base of the moving obstacles a body that can only
// change speed passes by timing. The offset is amplitude × wave(t / period + phase): a
// back-and-forth (sin 2πx) unless a motion has a wave of its own. t counts scaled game time
// from the player's first press in the level (from creation where no level runs): every
// obstacle holds its starting pose until then, so a player who waits before touching meets
// the same level as one who starts at once, and waiting opens no free path.

#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Behaviour.hpp"

namespace quorbel {

class ObstacleMotion : public engine::Behaviour {
public:
    /// Largest offset from the rest pose (units, or degrees for swings).
    float amplitude = 1.0f;
    /// Seconds of one full cycle.
    float period = 2.0f;
    /// Where in the cycle the motion starts, 0 to 1.
    float phase = 0.0f;
    /// Multiplier of the motion's pace.
    float speed = 1.0f;

    void start() override;
    void update() override;

protected:
    ObstacleMotion() = default;
    /// Remembers the rest pose the motion is measured from.
    void awake() override;
    /// Puts the part at `offset` from its rest pose.
    virtual void apply(float offset) = 0;
    /// The shape of the motion over one cycle (`cycle` counts cycles), from -1 to 1 or, for a
    /// steady turn, growing without end.
    virtual float wave(float cycle) const;

    glm::vec3 rest_{0.0f};
    glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};

    /// A copy of the shared settings for a template copy of type T.
    template <class T>
    std::unique_ptr<engine::Component> cloneAs() const {
        auto copy = std::make_unique<T>();
        copy->amplitude = amplitude;
        copy->period = period;
        copy->phase = phase;
        copy->speed = speed;
        copy->copyBaseState(*this);
        return copy;
    }

    float elapsed_ = 0.0f;

private:
    void pose();
    bool clockRunning() const;
};

}  // namespace quorbel
