#pragma once
// The world's hook for a physics engine. The core knows nothing of physics; a physics module
// installs a stage that the frame runs after start() and before update().

namespace engine {

class PhysicsStage {
public:
    virtual ~PhysicsStage() = default;
    /// Pushes moved transforms into bodies, advances by `seconds` of scaled game time in fixed
    /// sub-steps, writes dynamic bodies back and delivers trigger contacts.
    virtual void step(float seconds) = 0;
    /// A new scene begins: its physics time starts from nothing, so a scene plays the same
    /// whatever ran before it.
    virtual void sceneChanged() {}
    /// An address unique to the stage's type, so a module finds its own stage without a
    /// dynamic_cast (colliders look it up whenever they are enabled or disabled).
    virtual const void* stageType() const { return nullptr; }
};

}  // namespace engine
