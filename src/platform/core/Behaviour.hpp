#pragma once
// A Behaviour is a component with per-frame hooks. The world calls, in frame order:
// start() once before its first update, update(), lateUpdate(), and onTriggerEnter() after the
// physics step when its object's collider begins touching a trigger (or its trigger is touched).
// Waits started by a behaviour belong to it: they count scaled game time and end without effect
// when it is destroyed.

#include <cstddef>
#include <functional>

#include "platform/core/Component.hpp"

namespace engine {

class Collider;

class Behaviour : public Component {
public:
    /// Whether start() has run.
    bool started() const { return started_; }

    /// Behaviours with a lower start order start first within a frame; creation order breaks ties.
    virtual int startOrder() const { return 0; }

    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    /// Contact with a trigger; `other` is valid only during the call.
    virtual void onTriggerEnter(Collider& other) { (void)other; }

    /// Runs `then` once `seconds` of scaled game time have passed, in the waits phase of a later
    /// frame; dropped if this behaviour is destroyed first.
    void wait(float seconds, std::function<void()> then);
    /// Drops every pending wait of this behaviour.
    void cancelWaits();

protected:
    Behaviour() : Component(Kind::Behaviour) {}

private:
    friend class World;
    bool started_ = false;
    bool startQueued_ = false;
    // Place in the world's frame list, so removing a behaviour needs no search.
    std::size_t frameIndex_ = static_cast<std::size_t>(-1);
};

}  // namespace engine
