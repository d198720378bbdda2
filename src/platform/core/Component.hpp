#pragma once
// A component lives on one GameObject and gets lifecycle calls from the world: awake() once,
// when it is created on an active object (or when its object first becomes active), then
// onEnable()/onDisable() as it becomes active-and-enabled or stops being so, and onDestroy()
// when it is removed at the end of a frame. Components also answer named messages.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Object.hpp"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
public:
    /// The object this component is on.
    GameObject& gameObject() const { return *owner_; }
    /// The transform of that object.
    Transform& transform() const;

    /// Whether the component itself is enabled (its object may still be inactive).
    bool enabled() const { return enabled_; }
    /// Enables or disables; onEnable/onDisable follow when the effective state changes.
    void setEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Called when a named message reaches this component's object; true when it answered.
    bool receiveMessage(std::string_view name);

    /// A copy of this component for a copied template, or nullptr when it can't be copied
    /// (the copy then simply lacks it). Fields are copied as they are; handles keep pointing at
    /// what they pointed at.
    virtual std::unique_ptr<Component> clone() const { return nullptr; }

    /// The engine base a component derives from, for the frame path's lookups (behaviour
    /// lists, trigger delivery, body binding) that run too often for a dynamic_cast.
    enum class Kind : unsigned char { Plain, Behaviour, Collider, Rigidbody };
    Kind kind() const { return kind_; }

protected:
    Component() = default;
    explicit Component(Kind kind) : kind_(kind) {}
    /// For a type whose engine base is reached through a template (Cloneable<T, Component>).
    void setKind(Kind kind) { kind_ = kind; }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    /// Copies what the engine keeps for every component (the enabled flag) from `other`.
    void copyBaseState(const Component& other) {
        enabled_ = other.enabled_;
        kind_ = other.kind_;
    }

    /// Makes this component answer the message `name` by calling `handler`. Register in awake()
    /// so copies made from templates answer too.
    void answer(std::string name, std::function<void()> handler);

private:
    friend class World;
    friend class GameObject;

    GameObject* owner_ = nullptr;
    Kind kind_ = Kind::Plain;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;
    std::vector<std::pair<std::string, std::function<void()>>> messageHandlers_;
};

/// Gives a component type a clone() that copies it field by field; use as
/// `class Foo : public Cloneable<Foo, Behaviour>`.
template <class Derived, class Base>
class Cloneable : public Base {
public:
    std::unique_ptr<Component> clone() const override {
        auto copy = std::make_unique<Derived>(static_cast<const Derived&>(*this));
        copy->copyBaseState(*this);
        return copy;
    }

protected:
    Cloneable() = default;
    Cloneable(const Cloneable&) : Base() {}
};

}  // namespace engine
